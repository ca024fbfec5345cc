/*
 * Hands out the built-in files as uncopied views between a table row's begin and end pointers,
 * entry 1 being row 0.
 */
#include "setup/payload/EmbeddedPayload.h"

extern "C" const char* const fw_payload_table[][2];
extern "C" const int fw_payload_count;

namespace fw::install {

std::optional<QByteArrayView> embeddedPayload(int n)
{
    if (n < 1 || n > fw_payload_count)
        return std::nullopt;
    const char* begin = fw_payload_table[n - 1][0];
    const char* end = fw_payload_table[n - 1][1];
    return QByteArrayView(begin, end - begin);
}

} // namespace fw::install
