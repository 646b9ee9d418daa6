// Anchors the test support library when no fake has sources of its own.
