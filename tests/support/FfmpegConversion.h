// Output options of an ffmpeg command line that make it turn decoded pictures
// into RGB the way our decoder does, byte for byte: bicubic, chroma
// interpolated to every pixel, exact rounding. They belong to one output: put
// them among the options of each output, after the inputs. Scale filters of
// that output that name no flags of their own take them as well.
#pragma once

namespace fw::test {

inline constexpr const char* kAsOurDecoderConverts = " -sws_flags bicubic+full_chroma_int+accurate_rnd";

}  // namespace fw::test
