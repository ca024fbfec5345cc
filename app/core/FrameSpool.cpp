/*
 * Stores each pushed picture either in memory or at an offset in one temporary file, decided
 * picture by picture, while the entries keep the push order. Taking a picture from memory gives
 * its bytes back to the budget, so a later push may land in memory again.
 */
#include "app/core/FrameSpool.h"

#include <stdexcept>

namespace fw {

FrameSpool::~FrameSpool()
{
    if (file_)
        std::fclose(file_);
}

void FrameSpool::push(const FrameBitmap& picture)
{
    Entry entry{picture.width(), picture.height(), picture.bitsPerPixel(), -1, {}};
    if (inMemory_ + picture.byteSize() <= budget_) {
        inMemory_ += picture.byteSize();
        entry.picture = picture;
    } else {
        if (!file_ && !(file_ = std::tmpfile()))
            throw std::runtime_error("no temporary file for the frames");
        // Reads move the file position, so each write seeks to the end of the stored pictures
        // first.
        if (fseeko(file_, fileSize_, SEEK_SET) != 0 ||
            std::fwrite(picture.bits(), 1, picture.byteSize(), file_) != picture.byteSize())
            throw std::runtime_error("the frames cannot be written to the temporary file");
        entry.fileOffset = fileSize_;
        // Advanced only after a complete write: the next push overwrites what a failed one left.
        fileSize_ += int64_t(picture.byteSize());
    }
    entries_.push_back(std::move(entry));
}

void FrameSpool::take(size_t n, FrameBitmap& out)
{
    Entry& entry = entries_.at(n);
    if (entry.fileOffset < 0) {
        // The size must be read before the move empties the picture. The entry stays, so later
        // pictures keep their numbers.
        inMemory_ -= entry.picture.byteSize();
        out = std::move(entry.picture);
        entry.picture = FrameBitmap();
        return;
    }
    readFromFile(n, out);
}

void FrameSpool::read(size_t n, FrameBitmap& out)
{
    const Entry& entry = entries_.at(n);
    if (entry.fileOffset < 0)
        out = entry.picture;
    else
        readFromFile(n, out);
}

void FrameSpool::readFromFile(size_t n, FrameBitmap& out)
{
    const Entry& entry = entries_[n];
    out.resize(entry.width, entry.height, entry.bitsPerPixel);
    if (std::fflush(file_) != 0 || fseeko(file_, entry.fileOffset, SEEK_SET) != 0 ||
        std::fread(out.bits(), 1, out.byteSize(), file_) != out.byteSize())
        throw std::runtime_error("the frames cannot be read back from the temporary file");
}

}  // namespace fw
