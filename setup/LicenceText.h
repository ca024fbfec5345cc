#pragma once

#include <QString>

namespace fw::install {

// The end-user licence agreement shown on the licence page.
QString licenceText();

} // namespace fw::install
