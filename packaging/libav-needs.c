/* Never installed: a library that only names the FFmpeg libraries the
   programs open at run time, so dpkg-shlibdeps can work out the package's
   dependencies on them as it does for the libraries they link. */
void fw_libav_needs(void) {}
