// Linked into every program of the sanitizer builds (-DFW_SANITIZE=ON, -DFW_FUZZ=ON):
// LeakSanitizer reads these suppressions at exit.
//
// libimagequant 2.17.0 (Debian 12's libimagequant0 2.17.0-1) loses buffers of
// its own on pictures above 4 megapixels, where it converts rows as it needs
// them: liq_image_create_custom leaves one per image and
// liq_write_remapped_image_rows one per remap (123408 bytes each at 3840 x
// 2160). A minimal C program that destroys every attr, image, histogram and
// result it makes leaks the same; below 4 megapixels it leaks nothing. The
// library is built without frame pointers, so the report's stack ends at its
// own allocator: the module is the narrowest match there is.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libimagequant.so.0\n";
}
