#pragma once

#include <QString>

namespace fw::ui {

// Whether libchm can read the compiled help file at `path` in bounded time
// and without a fault. It follows the page links a file declares without
// looking back: a listing page that links back to itself, or an index page
// that leads round in a circle, makes it loop for ever when it opens the
// file, lists its objects or looks one up. And it divides by, and sizes its
// buffers from, what the compression's control data and reset table declare
// without checking it. Such a file is damaged; reading it is refused.
bool chmDirectoryIsSound(const QString& path);

} // namespace fw::ui
