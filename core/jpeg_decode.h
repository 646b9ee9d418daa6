/* Decoding with libjpeg behind a plain C interface. libjpeg reports errors by
   calling back into C; they come back here through setjmp/longjmp as a status, so
   no exception and no C++ destructor ever meets a longjmp. C++ includes this
   header inside extern "C". */
#pragma once

#include <stddef.h>

typedef struct TapestoJpeg TapestoJpeg;

enum TapestoJpegStatus {
  TAPESTO_JPEG_OK = 0,
  TAPESTO_JPEG_ERROR = 1,         /* libjpeg's error; msg_code holds its message code */
  TAPESTO_JPEG_NO_MEMORY = 2,     /* libjpeg could not have its working memory */
  TAPESTO_JPEG_TOO_MANY_SCANS = 3 /* more scans than TAPESTO_JPEG_SCAN_LIMIT */
};

/* Every scan is a pass over the whole image, so decoding time grows with pixels times
   scans: a small file can hold thousands. Real encoders write at most a few dozen. */
#define TAPESTO_JPEG_SCAN_LIMIT 100

typedef struct TapestoJpegResult {
  int status;
  int msg_code;
} TapestoJpegResult;

/* The output as it will be written. */
typedef struct TapestoJpegImage {
  unsigned width; /* of the output: the picture's own size, or less when scaled */
  unsigned height;
  unsigned image_width; /* the picture's own size */
  unsigned image_height;
  int bits_per_pixel; /* 24 (blue, green, red) or 8 (colour index) */
  /* What libjpeg will allocate for the whole image when decoding starts: every
     coefficient of a file of several scans (progressive ones), and the decoded image
     between the two passes of two-pass quantizing. */
  unsigned long long buffer_bytes;
  /* The body of the first APP1 marker that starts with "Exif\0\0" (NULL when there is
     none), as the file holds it: valid up to tapesto_jpeg_read, which frees it. */
  const unsigned char* exif;
  unsigned exif_size;
  int colours;                      /* entries of colour_map when bits_per_pixel is 8 */
  unsigned char colour_map[256][3]; /* red, green, blue; filled by tapesto_jpeg_read */
} TapestoJpegImage;

/* What the rows hold. */
enum TapestoJpegOutput {
  TAPESTO_JPEG_BITMAP = 0,   /* 24-bit colour; greyscale 8-bit, as a bitmap for a deep display */
  TAPESTO_JPEG_BITMAP_8 = 1, /* colour quantized to 8 bits too, for a display of 256 colours */
  TAPESTO_JPEG_BGR = 2       /* always 24-bit, greyscale included, nothing quantized */
};

/* NULL when there is no memory for it. */
TapestoJpeg* tapesto_jpeg_create(void);
void tapesto_jpeg_destroy(TapestoJpeg* jpeg);

/* Reads the header from data (which must outlive the decoding) and sets the decoding
   up, without starting it: the output's size is known here, before libjpeg allocates
   anything for the image. output is one of TapestoJpegOutput. Fills image but its colour
   map on success. */
TapestoJpegResult tapesto_jpeg_start(TapestoJpeg* jpeg, const unsigned char* data,
                                     unsigned long size, int output, TapestoJpegImage* image);

/* Reads up to size bytes into the buffer; 0 at the end of the file or on a failure. */
typedef size_t (*TapestoJpegReadFn)(void* context, unsigned char* into, size_t size);

/* As tapesto_jpeg_start, reading the file piece by piece through read (64 KiB at a time)
   rather than from bytes held whole. A file that ends early is decoded on as libjpeg's
   memory source decodes one; an empty one is JERR_INPUT_EMPTY. */
TapestoJpegResult tapesto_jpeg_start_reading(TapestoJpeg* jpeg, TapestoJpegReadFn read,
                                             void* context, int output, TapestoJpegImage* image);

/* Between start and read: decodes at eighths/8 of the picture's size (1 to 8) with
   libjpeg's scaled inverse transform, which is far cheaper than decoding at full size and
   scaling down. Updates image's output size and buffer_bytes. */
TapestoJpegResult tapesto_jpeg_scale(TapestoJpeg* jpeg, int eighths, TapestoJpegImage* image);

/* Starts the decompression, fills image's colour map, and decodes every scanline, top
   first: row r goes to top_row + r * stride, written as blue, green, red (or colour
   indexes) and zero padding up to row_size bytes. */
TapestoJpegResult tapesto_jpeg_read(TapestoJpeg* jpeg, unsigned char* top_row, ptrdiff_t stride,
                                    size_t row_size, TapestoJpegImage* image);
