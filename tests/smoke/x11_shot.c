/* Saves what an X window shows as a PNG file, and prints how many distinct
   colours it holds (a black or blank window shows 1). Usage: x11_shot
   WINDOW-ID OUT.png */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Captures one window from the X server, packs its pixels as 8-bit RGB rows and writes them
   through libpng, then prints the size and one word saying whether more than one pixel value was
   found. main does the capture and conversion and closes the display before write_png runs, since
   the packed buffer no longer needs X. A bad command line or no display exits with 2, later
   failures with 1. */
static int write_png(const char* path, const unsigned char* rgb, int w, int h) {
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    /* libpng reports an error by jumping back to this setjmp, so a failure in a later png call
       lands here and frees everything. png is tested first because png_jmpbuf reads through it. */
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    /* Rows are packed without padding, so row y starts at y * w * 3. */
    for (int y = 0; y < h; ++y) png_write_row(png, (png_const_bytep)(rgb + (size_t)y * (size_t)w * 3));
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    /* fclose flushes buffered bytes, so a full disk may show up only here. */
    return fclose(f) == 0 ? 0 : -1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW-ID OUT.png\n", argv[0]);
        return 2;
    }
    Window win = (Window)strtoul(argv[1], NULL, 0);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x11_shot: cannot open the display\n");
        return 2;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, win, &a)) {
        fprintf(stderr, "x11_shot: no window 0x%lx\n", (unsigned long)win);
        return 1;
    }
    XImage* img = XGetImage(d, win, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) {
        fprintf(stderr, "x11_shot: the window's picture cannot be read\n");
        return 1;
    }
    const int w = a.width, h = a.height;
    unsigned char* rgb = malloc((size_t)w * (size_t)h * 3);
    if (!rgb) return 1;
    unsigned long first = XGetPixel(img, 0, 0);
    long colours = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            /* Stops at 2, which stands for "more than one". */
            if (colours == 1 && p != first) colours = 2;
            unsigned char* o = rgb + ((size_t)y * (size_t)w + (size_t)x) * 3;
            /* With masks 0xFF0000, 0xFF00 and 0xFF, pixel 0x123456 becomes the bytes 0x12, 0x34,
               0x56. */
            o[0] = (unsigned char)((p & img->red_mask) >> 16);
            o[1] = (unsigned char)((p & img->green_mask) >> 8);
            o[2] = (unsigned char)(p & img->blue_mask);
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    int r = write_png(argv[2], rgb, w, h);
    free(rgb);
    if (r != 0) {
        fprintf(stderr, "x11_shot: %s cannot be written\n", argv[2]);
        return 1;
    }
    printf("%s %dx%d %s\n", argv[2], w, h, colours > 1 ? "varied" : "blank");
    return 0;
}
