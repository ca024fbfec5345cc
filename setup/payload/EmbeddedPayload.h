#pragma once

#include <QByteArrayView>
#include <optional>

namespace fw::install {

// Entry n (1 to 12) of the files built into the installer, stored as they
// are; nothing for any other n.
std::optional<QByteArrayView> embeddedPayload(int n);

} // namespace fw::install
