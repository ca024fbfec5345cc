#pragma once

#include <QString>

namespace fw::install {

// The licence shown on the licence page: the notice and the full GNU GPL text.
QString licenceText();

} // namespace fw::install
