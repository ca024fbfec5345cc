# The FFmpeg libraries the program binds at run time. We compile against the
# system's headers and link nothing of FFmpeg: the libraries are copied under
# their sonames into bin/LibAV/, the folder the program loads them from.

find_path(FW_LIBAV_INCLUDE_DIR libavcodec/avcodec.h)
if(NOT FW_LIBAV_INCLUDE_DIR)
  message(FATAL_ERROR "FFmpeg headers not found: run tools/install-deps.sh")
endif()

# Sonames matching Debian 12's libav* 5.1 headers, dependencies first, and
# the libraries of the animation encoders (libwebp_anim, libx264, libvpx-vp9).
set(FW_LIBAV_SONAMES
  libavutil.so.57 libswresample.so.4 libavcodec.so.59 libavformat.so.59
  libswscale.so.6 libpostproc.so.56 libavfilter.so.8 libavdevice.so.59)
set(FW_ENCODER_SONAMES libwebp.so.7 libwebpmux.so.3 libx264.so.164 libvpx.so.7)

set(FW_LIBAV_DIR ${CMAKE_BINARY_DIR}/bin/LibAV)
set(libav_outputs)
foreach(soname ${FW_LIBAV_SONAMES} ${FW_ENCODER_SONAMES})
  string(MAKE_C_IDENTIFIER ${soname} var)
  find_file(FW_LIBAV_${var} ${soname} PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib /usr/local/lib)
  if(NOT FW_LIBAV_${var})
    message(FATAL_ERROR "${soname} not found: run tools/install-deps.sh")
  endif()
  # Copy the real file (not the symlink) under the soname.
  file(REAL_PATH ${FW_LIBAV_${var}} real)
  add_custom_command(OUTPUT ${FW_LIBAV_DIR}/${soname}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_LIBAV_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${real} ${FW_LIBAV_DIR}/${soname}
    DEPENDS ${real}
    COMMENT "LibAV/${soname}")
  list(APPEND libav_outputs ${FW_LIBAV_DIR}/${soname})
endforeach()
add_custom_target(fw_libav ALL DEPENDS ${libav_outputs})
