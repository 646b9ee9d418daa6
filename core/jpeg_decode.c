#include "core/jpeg_decode.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* libjpeg's headers need <stdio.h> before them. */
#include <jerror.h>
#include <jpeglib.h>

typedef struct ErrorManager {
  struct jpeg_error_mgr pub;
  jmp_buf jump;
  int too_many_scans;
} ErrorManager;

struct TapestoJpeg {
  struct jpeg_decompress_struct cinfo;
  ErrorManager err;
  struct jpeg_progress_mgr progress;
  int cmyk;          /* four components, turned into blue, green, red here */
  int cmyk_inverted; /* Adobe's files store CMYK inverted */
  JSAMPROW cmyk_row; /* one CMYK scanline, from libjpeg's image pool */
  JOCTET* exif;      /* the first Exif APP1 marker's body, from libjpeg's image pool */
  unsigned exif_size;
};

static void error_exit(j_common_ptr cinfo) {
  ErrorManager* err = (ErrorManager*)cinfo->err;
  longjmp(err->jump, 1);
}

/* Warnings and traces never reach the user: a damaged file is decoded on. */
static void emit_message(j_common_ptr cinfo, int msg_level) {
  (void)cinfo;
  (void)msg_level;
}

static void output_message(j_common_ptr cinfo) { (void)cinfo; }

/* libjpeg calls this before it reads each scan and between rows. */
static void progress_monitor(j_common_ptr cinfo) {
  ErrorManager* err = (ErrorManager*)cinfo->err;
  if (((j_decompress_ptr)cinfo)->input_scan_number <= TAPESTO_JPEG_SCAN_LIMIT) return;
  err->too_many_scans = 1;
  longjmp(err->jump, 1);
}

static TapestoJpegResult result_of(const TapestoJpeg* jpeg, int failed) {
  TapestoJpegResult result;
  result.msg_code = failed ? jpeg->err.pub.msg_code : 0;
  if (!failed)
    result.status = TAPESTO_JPEG_OK;
  else if (jpeg->err.too_many_scans)
    result.status = TAPESTO_JPEG_TOO_MANY_SCANS;
  else if (result.msg_code == JERR_OUT_OF_MEMORY)
    result.status = TAPESTO_JPEG_NO_MEMORY;
  else
    result.status = TAPESTO_JPEG_ERROR;
  return result;
}

static int create_decompress(TapestoJpeg* jpeg) {
  if (setjmp(jpeg->err.jump)) {
    /* Only its memory manager can fail here. */
    jpeg_destroy_decompress(&jpeg->cinfo);
    return 0;
  }
  jpeg_create_decompress(&jpeg->cinfo);
  return 1;
}

TapestoJpeg* tapesto_jpeg_create(void) {
  TapestoJpeg* jpeg = (TapestoJpeg*)calloc(1, sizeof(TapestoJpeg));
  if (jpeg == NULL) return NULL;
  jpeg->cinfo.err = jpeg_std_error(&jpeg->err.pub);
  jpeg->err.pub.error_exit = error_exit;
  jpeg->err.pub.emit_message = emit_message;
  jpeg->err.pub.output_message = output_message;
  if (!create_decompress(jpeg)) {
    free(jpeg);
    return NULL;
  }
  jpeg->progress.progress_monitor = progress_monitor;
  jpeg->cinfo.progress = &jpeg->progress;
  return jpeg;
}

void tapesto_jpeg_destroy(TapestoJpeg* jpeg) {
  if (jpeg == NULL) return;
  jpeg_destroy_decompress(&jpeg->cinfo);
  free(jpeg);
}

static unsigned long long round_up(unsigned long long value, unsigned long long step) {
  return (value + step - 1) / step * step;
}

/* As libjpeg's memory manager sizes them (jdcoefct.c, jdpostct.c, jmemmgr.c): a
   coefficient array per component, padded to whole MCUs; the quantizer's image with its
   rows aligned to 64 bytes and padded to whole strips. */
static unsigned long long whole_image_bytes(j_decompress_ptr cinfo) {
  unsigned long long bytes = 0;
  int ci;
  if (jpeg_has_multiple_scans(cinfo)) {
    for (ci = 0; ci < cinfo->num_components; ++ci) {
      const jpeg_component_info* component = &cinfo->comp_info[ci];
      bytes += round_up(component->width_in_blocks, (unsigned)component->h_samp_factor) *
               round_up(component->height_in_blocks, (unsigned)component->v_samp_factor) *
               sizeof(JBLOCK);
    }
  }
  /* Greyscale goes through the one-pass quantizer, which holds no image. */
  if (cinfo->quantize_colors && cinfo->two_pass_quantize && cinfo->out_color_components == 3)
    bytes += round_up((unsigned long long)cinfo->output_width * 3, 64) *
             round_up(cinfo->output_height, (unsigned)cinfo->max_v_samp_factor);
  return bytes;
}

/* The output's size without jpeg_start_decompress, which would already allocate (and for
   progressive or quantized files fill) buffers for the whole image. */
static void describe_output(j_decompress_ptr cinfo, TapestoJpegImage* image) {
  jpeg_calc_output_dimensions(cinfo);
  image->width = cinfo->output_width;
  image->height = cinfo->output_height;
  image->buffer_bytes = whole_image_bytes(cinfo);
}

/* Both sources hand out every byte without suspending (past the end, an end marker). */
static unsigned next_byte(j_decompress_ptr cinfo) {
  struct jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0) (void)(*src->fill_input_buffer)(cinfo);
  --src->bytes_in_buffer;
  return *src->next_input_byte++;
}

/* Keeps the body of the first APP1 marker that is Exif, for its orientation, and skips every
   other: a file of many markers costs no more memory than one. */
static boolean read_app1(j_decompress_ptr cinfo) {
  static const JOCTET exif_header[6] = {'E', 'x', 'i', 'f', 0, 0};
  TapestoJpeg* jpeg = (TapestoJpeg*)cinfo;
  JOCTET header[6];
  long length = (long)(next_byte(cinfo) << 8);
  long i, kept = 0;
  length += (long)next_byte(cinfo) - 2;
  if (jpeg->exif == NULL) {
    for (; kept < length && kept < 6; ++kept) header[kept] = (JOCTET)next_byte(cinfo);
    if (kept == 6 && memcmp(header, exif_header, 6) == 0) {
      jpeg->exif =
          (JOCTET*)(*cinfo->mem->alloc_large)((j_common_ptr)cinfo, JPOOL_IMAGE, (size_t)length);
      memcpy(jpeg->exif, header, 6);
      for (i = 6; i < length; ++i) jpeg->exif[i] = (JOCTET)next_byte(cinfo);
      jpeg->exif_size = (unsigned)length;
      return TRUE;
    }
  }
  if (length > kept) (*cinfo->src->skip_input_data)(cinfo, length - kept);
  return TRUE;
}

/* Reads the header and sets the decoding up; libjpeg's errors jump out of it. */
static void set_up(TapestoJpeg* jpeg, int output, TapestoJpegImage* image) {
  struct jpeg_decompress_struct* cinfo = &jpeg->cinfo;
  jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, read_app1);
  jpeg_read_header(cinfo, TRUE);

  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_FLOAT;
  cinfo->do_fancy_upsampling = TRUE;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  cinfo->dither_mode = JDITHER_FS;
  cinfo->two_pass_quantize = TRUE;
  switch (cinfo->out_color_space) {
    case JCS_GRAYSCALE:
      if (output == TAPESTO_JPEG_BGR) cinfo->out_color_space = JCS_RGB;
      cinfo->quantize_colors = output == TAPESTO_JPEG_BGR ? FALSE : TRUE;
      break;
    case JCS_RGB:
      cinfo->quantize_colors = output == TAPESTO_JPEG_BITMAP_8 ? TRUE : FALSE;
      break;
    case JCS_CMYK:
      /* Both CMYK and YCCK files come out as CMYK. libjpeg's quantizers only serve
         one or three components, so these stay 24-bit at any display depth. */
      cinfo->quantize_colors = FALSE;
      jpeg->cmyk = 1;
      jpeg->cmyk_inverted = cinfo->saw_Adobe_marker ? 1 : 0;
      break;
    default:
      ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
  }
  if (cinfo->quantize_colors) cinfo->desired_number_of_colors = 236;

  memset(image, 0, sizeof(*image));
  image->image_width = cinfo->image_width;
  image->image_height = cinfo->image_height;
  image->bits_per_pixel = cinfo->quantize_colors ? 8 : 24;
  image->exif = jpeg->exif;
  image->exif_size = jpeg->exif_size;
  describe_output(cinfo, image);
}

TapestoJpegResult tapesto_jpeg_start(TapestoJpeg* jpeg, const unsigned char* data,
                                     unsigned long size, int output, TapestoJpegImage* image) {
  if (setjmp(jpeg->err.jump)) return result_of(jpeg, 1);
  /* An empty buffer is libjpeg's JERR_INPUT_EMPTY. */
  jpeg_mem_src(&jpeg->cinfo, data, size);
  set_up(jpeg, output, image);
  return result_of(jpeg, 0);
}

#define READ_BUFFER_SIZE 65536

typedef struct ReaderSource {
  struct jpeg_source_mgr pub;
  TapestoJpegReadFn read;
  void* context;
  JOCTET* buffer;
  int started; /* some bytes came */
} ReaderSource;

static void init_source(j_decompress_ptr cinfo) { (void)cinfo; }
static void term_source(j_decompress_ptr cinfo) { (void)cinfo; }

static boolean fill_input_buffer(j_decompress_ptr cinfo) {
  ReaderSource* src = (ReaderSource*)cinfo->src;
  size_t got = src->read(src->context, src->buffer, READ_BUFFER_SIZE);
  if (got == 0) {
    if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    /* As libjpeg's own sources: an end marker, and the image decoded on. */
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = (JOCTET)0xFF;
    src->buffer[1] = (JOCTET)JPEG_EOI;
    got = 2;
  }
  src->started = 1;
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = got;
  return TRUE;
}

static void skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
  struct jpeg_source_mgr* src = cinfo->src;
  if (num_bytes <= 0) return;
  while (num_bytes > (long)src->bytes_in_buffer) {
    num_bytes -= (long)src->bytes_in_buffer;
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += (size_t)num_bytes;
  src->bytes_in_buffer -= (size_t)num_bytes;
}

static void use_reader(j_decompress_ptr cinfo, TapestoJpegReadFn read, void* context) {
  ReaderSource* src = (ReaderSource*)(*cinfo->mem->alloc_small)(
      (j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(ReaderSource));
  src->buffer =
      (JOCTET*)(*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT, READ_BUFFER_SIZE);
  src->pub.init_source = init_source;
  src->pub.fill_input_buffer = fill_input_buffer;
  src->pub.skip_input_data = skip_input_data;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = term_source;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = NULL;
  src->read = read;
  src->context = context;
  src->started = 0;
  cinfo->src = &src->pub;
}

TapestoJpegResult tapesto_jpeg_start_reading(TapestoJpeg* jpeg, TapestoJpegReadFn read,
                                             void* context, int output, TapestoJpegImage* image) {
  if (setjmp(jpeg->err.jump)) return result_of(jpeg, 1);
  use_reader(&jpeg->cinfo, read, context);
  set_up(jpeg, output, image);
  return result_of(jpeg, 0);
}

TapestoJpegResult tapesto_jpeg_scale(TapestoJpeg* jpeg, int eighths, TapestoJpegImage* image) {
  struct jpeg_decompress_struct* cinfo = &jpeg->cinfo;
  if (setjmp(jpeg->err.jump)) return result_of(jpeg, 1);
  cinfo->scale_num = (unsigned)(eighths < 1 ? 1 : eighths > 8 ? 8 : eighths);
  cinfo->scale_denom = 8;
  describe_output(cinfo, image);
  return result_of(jpeg, 0);
}

static void rgb_to_bgr(unsigned char* row, JDIMENSION width) {
  JDIMENSION x;
  for (x = 0; x < width; ++x, row += 3) {
    unsigned char red = row[0];
    row[0] = row[2];
    row[2] = red;
  }
}

static void cmyk_to_bgr(unsigned char* out, const unsigned char* in, JDIMENSION width,
                        int inverted) {
  JDIMENSION x;
  unsigned flip = inverted ? 0 : 255;
  for (x = 0; x < width; ++x, in += 4, out += 3) {
    unsigned c = in[0] ^ flip, m = in[1] ^ flip, y = in[2] ^ flip, k = in[3] ^ flip;
    out[0] = (unsigned char)((y * k + 127) / 255);
    out[1] = (unsigned char)((m * k + 127) / 255);
    out[2] = (unsigned char)((c * k + 127) / 255);
  }
}

TapestoJpegResult tapesto_jpeg_read(TapestoJpeg* jpeg, unsigned char* top_row, ptrdiff_t stride,
                                    size_t row_size, TapestoJpegImage* image) {
  struct jpeg_decompress_struct* cinfo = &jpeg->cinfo;
  size_t pixels_size;
  int i;
  if (setjmp(jpeg->err.jump)) return result_of(jpeg, 1);

  jpeg_start_decompress(cinfo);

  if (jpeg->cmyk)
    jpeg->cmyk_row = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE,
                                                 cinfo->output_width * 4, 1)[0];
  if (cinfo->quantize_colors) {
    int grey = cinfo->out_color_components == 1;
    image->colours = cinfo->actual_number_of_colors;
    for (i = 0; i < image->colours && i < 256; ++i) {
      image->colour_map[i][0] = cinfo->colormap[0][i];
      image->colour_map[i][1] = cinfo->colormap[grey ? 0 : 1][i];
      image->colour_map[i][2] = cinfo->colormap[grey ? 0 : 2][i];
    }
  }

  pixels_size = (size_t)cinfo->output_width * (cinfo->quantize_colors ? 1 : 3);
  while (cinfo->output_scanline < cinfo->output_height) {
    unsigned char* row = top_row + (ptrdiff_t)cinfo->output_scanline * stride;
    JSAMPROW into = jpeg->cmyk ? jpeg->cmyk_row : row;
    /* A memory source never suspends, so each call gives its one row. */
    if (jpeg_read_scanlines(cinfo, &into, 1) != 1) ERREXIT(cinfo, JERR_INPUT_EOF);
    if (jpeg->cmyk)
      cmyk_to_bgr(row, jpeg->cmyk_row, cinfo->output_width, jpeg->cmyk_inverted);
    else if (!cinfo->quantize_colors)
      rgb_to_bgr(row, cinfo->output_width);
    memset(row + pixels_size, 0, row_size - pixels_size);
  }
  jpeg_finish_decompress(cinfo);
  return result_of(jpeg, 0);
}
