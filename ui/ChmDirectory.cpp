#include "ui/ChmDirectory.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fw::ui {
namespace {

// The layout libchm reads: the file header names the directory; the
// directory's header gives the page size and the first index and listing
// pages; pages follow it, each "PMGL" (a listing, linked to the next) or
// "PMGI" (an index, whose entries name pages further down).
constexpr qint64 kFileHeaderSize = 0x58;
constexpr qint64 kDirectoryOffsetAt = 0x48;
constexpr qint64 kDirectoryHeaderSize = 0x54;
constexpr qint64 kListingHeaderSize = 0x14;
constexpr qint64 kIndexHeaderSize = 0x08;

// libchm's longest object name.
constexpr qsizetype kLongestPath = 512;
// The bound on a walk down the index; the index is known to end by then.
constexpr int kMostIndexSteps = 1 << 20;

// The entries of a page as libchm reads them: while the place is before the
// end the header's free space leaves, an entry of a name and numbers (three
// on a listing page, one on an index page), each number seven bits a byte,
// the highest first. libchm trusts the lengths it reads there: an entry that
// runs off its page, or a name longer than libchm's longest, is broken, and
// so is the file.
class Entries {
public:
    explicit Entries(const QByteArray& page)
        : listing_(page.startsWith("PMGL")),
          at_(reinterpret_cast<const uint8_t*>(page.constData()) + (listing_ ? kListingHeaderSize : kIndexHeaderSize)),
          pageEnd_(reinterpret_cast<const uint8_t*>(page.constData()) + page.size())
    {
        const quint32 freeSpace = qFromLittleEndian<quint32>(page.constData() + 0x04);
        end_ = freeSpace > quint32(pageEnd_ - at_) ? at_ : pageEnd_ - freeSpace;
    }

    bool listing() const { return listing_; }
    bool broken() const { return broken_; }

    // The next entry; false at the end or when it is broken.
    bool next(QByteArray& name, uint64_t (&numbers)[3])
    {
        if (broken_ || at_ >= end_)
            return false;
        uint64_t length = 0;
        if (!number(length) || length > uint64_t(kLongestPath) || length > uint64_t(pageEnd_ - at_))
            return fail();
        name = QByteArray(reinterpret_cast<const char*>(at_), qsizetype(length));
        at_ += length;
        for (int i = 0; i < (listing_ ? 3 : 1); ++i)
            if (!number(numbers[i]))
                return fail();
        return true;
    }

private:
    bool number(uint64_t& value)
    {
        value = 0;
        while (at_ < pageEnd_) {
            const uint8_t byte = *at_++;
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    bool fail()
    {
        broken_ = true;
        return false;
    }

    bool listing_;
    const uint8_t* at_;
    const uint8_t* pageEnd_;
    const uint8_t* end_;
    bool broken_ = false;
};

class Directory {
public:
    explicit Directory(QFile& file) : file_(file) {}

    bool open()
    {
        const QByteArray head = readAt(0, kFileHeaderSize);
        if (head.size() != kFileHeaderSize || !head.startsWith("ITSF"))
            return true; // libchm refuses it by itself
        const quint64 offset = qFromLittleEndian<quint64>(head.constData() + kDirectoryOffsetAt);
        if (offset > quint64(file_.size()))
            return true;
        const QByteArray dir = readAt(qint64(offset), kDirectoryHeaderSize);
        if (dir.size() != kDirectoryHeaderSize || !dir.startsWith("ITSP"))
            return true;
        const qint32 headerSize = qFromLittleEndian<qint32>(dir.constData() + 0x08);
        pageSize_ = qFromLittleEndian<quint32>(dir.constData() + 0x10);
        root_ = qFromLittleEndian<qint32>(dir.constData() + 0x1C);
        head_ = qFromLittleEndian<qint32>(dir.constData() + 0x20);
        if (root_ <= -1)
            root_ = head_;
        pagesAt_ = qint64(offset) + headerSize;
        // The content section follows the directory unless the header says where.
        const quint32 version = qFromLittleEndian<quint32>(head.constData() + 0x04);
        const QByteArray contentAt = readAt(0x58, 8);
        contentAt_ = version >= 3 && contentAt.size() == 8
                         ? qFromLittleEndian<quint64>(contentAt.constData())
                         : offset + qFromLittleEndian<quint64>(head.constData() + 0x50);
        valid_ = true;
        return true;
    }

    // libchm reads a whole page into a buffer of the page size and then its
    // header: a page smaller than a header is read past its end.
    bool pageSizeIsSane() const { return !valid_ || (pageSize_ >= kListingHeaderSize && pageSize_ <= (1u << 20)); }

    // The listing pages form a chain ending in -1 and visiting no page twice.
    bool listingEnds()
    {
        if (!valid_)
            return true;
        std::unordered_set<qint32> seen;
        for (qint32 at = head_; at != -1;) {
            if (!seen.insert(at).second)
                return false;
            const QByteArray page = pageAt(at);
            if (page.isEmpty())
                return false;
            if (!page.startsWith("PMGL"))
                return true; // libchm stops there
            if (!wellFormed(page))
                return false;
            at = qFromLittleEndian<qint32>(page.constData() + 0x10);
        }
        return true;
    }

    // No walk down the index pages comes back to a page already on the way,
    // and every page on the way reads whole.
    bool indexEnds()
    {
        if (!valid_)
            return true;
        enum State { OnTheWay, Done };
        std::unordered_map<qint32, State> state;
        // Depth-first with an explicit stack: a crafted index can be deep.
        struct Step {
            qint32 page;
            std::vector<qint32> next;
            size_t taken = 0;
        };
        std::vector<Step> stack;
        auto enter = [&](qint32 page) {
            state[page] = OnTheWay;
            std::vector<qint32> next;
            if (!successors(page, next))
                return false;
            stack.push_back({page, std::move(next)});
            return true;
        };
        if (root_ != -1 && !enter(root_))
            return false;
        while (!stack.empty()) {
            Step& step = stack.back();
            if (step.taken == step.next.size()) {
                state[step.page] = Done;
                stack.pop_back();
                continue;
            }
            const qint32 next = step.next[step.taken++];
            const auto found = state.find(next);
            if (found == state.end()) {
                if (!enter(next))
                    return false;
            } else if (found->second == OnTheWay) {
                return false;
            }
        }
        return true;
    }

    // libchm divides by the window size and the blocks per reset that the
    // compression's control data declare, and by the block length of its
    // reset table, and sets up its decompressor for that window, without
    // checking any of them: a file declaring zero for one, or a window the
    // decompressor does not take, would end the program. It also sizes its
    // buffers from the block length (normally 32 KiB): an absurd one would
    // exhaust memory.
    bool compressionIsSane()
    {
        if (!valid_)
            return true;
        if (const auto table = resolve("::DataSpace/Storage/MSCompressed/Transform/"
                                       "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable")) {
            const QByteArray data = table->section == 0 && table->length >= 0x28
                                        ? readAt(qint64(contentAt_ + table->start), 0x28)
                                        : QByteArray();
            if (data.size() != 0x28)
                return false;
            const quint64 blockLength = qFromLittleEndian<quint64>(data.constData() + 0x20);
            if (blockLength == 0 || blockLength > (1u << 20))
                return false;
        }
        const auto control = resolve("::DataSpace/Storage/MSCompressed/ControlData");
        // There are two sections; libchm takes any other number for the
        // compressed one, and reads it before it has the means to.
        if (control && control->section > 1)
            return false;
        if (!control || control->section != 0 || control->length < 0x18)
            return true; // libchm reads nothing compressed then
        const QByteArray data = readAt(qint64(contentAt_ + control->start), 0x18);
        if (data.size() != 0x18)
            return true;
        const quint32 version = qFromLittleEndian<quint32>(data.constData() + 0x08);
        quint32 resetInterval = qFromLittleEndian<quint32>(data.constData() + 0x0C);
        quint32 windowSize = qFromLittleEndian<quint32>(data.constData() + 0x10);
        const quint32 windowsPerReset = qFromLittleEndian<quint32>(data.constData() + 0x14);
        if (version == 2) { // in units of 32 KiB, counted in 32 bits as libchm does
            resetInterval *= 0x8000;
            windowSize *= 0x8000;
        }
        if (windowSize / 2 == 0 || resetInterval / (windowSize / 2) * windowsPerReset == 0)
            return false;
        // Its decompressor takes windows of 2^15 to 2^21 bytes and is not
        // there at all for others.
        const int windowBits = std::countr_zero(windowSize);
        return windowBits >= 15 && windowBits <= 21;
    }

private:
    struct Unit {
        uint64_t section = 0;
        uint64_t start = 0;
        uint64_t length = 0;
    };

    // An object's place as libchm finds it: down the index by name to a
    // listing page, then along its entries. Only called once the index is
    // known to end.
    std::optional<Unit> resolve(const QByteArray& name)
    {
        qint32 at = root_;
        for (int steps = 0; at != -1 && steps <= kMostIndexSteps; ++steps) {
            const QByteArray page = pageAt(at);
            if (page.isEmpty())
                return std::nullopt;
            const bool listing = page.startsWith("PMGL");
            if (!listing && !page.startsWith("PMGI"))
                return std::nullopt;
            Entries entries(page);
            qint32 next = -1;
            QByteArray entry;
            uint64_t numbers[3] = {};
            while (entries.next(entry, numbers)) {
                if (listing && qstricmp(entry.constData(), name.constData()) == 0)
                    return Unit{numbers[0], numbers[1], numbers[2]};
                if (!listing) {
                    if (qstricmp(entry.constData(), name.constData()) > 0)
                        break;
                    next = qint32(numbers[0]);
                }
            }
            if (listing)
                return std::nullopt;
            at = next;
        }
        return std::nullopt;
    }

    QByteArray readAt(qint64 offset, qint64 size)
    {
        if (offset < 0 || offset > file_.size() || !file_.seek(offset))
            return {};
        return file_.read(size);
    }

    // Empty for a page outside the file: libchm's page arithmetic may wrap
    // round to a page inside it, so a link there is a damaged file.
    QByteArray pageAt(qint32 page)
    {
        if (page < 0)
            return {};
        const QByteArray bytes = readAt(pagesAt_ + qint64(page) * pageSize_, pageSize_);
        return bytes.size() == qint64(pageSize_) ? bytes : QByteArray();
    }

    static bool wellFormed(const QByteArray& page)
    {
        Entries entries(page);
        QByteArray name;
        uint64_t numbers[3];
        while (entries.next(name, numbers)) {
        }
        return !entries.broken();
    }

    // The pages an index page can lead to: one per entry, as libchm picks
    // among them by name; a listing page leads nowhere. False when the page
    // is not there or does not read whole.
    bool successors(qint32 at, std::vector<qint32>& next)
    {
        const QByteArray page = pageAt(at);
        if (page.isEmpty())
            return false;
        if (!page.startsWith("PMGI"))
            return !page.startsWith("PMGL") || wellFormed(page);
        Entries entries(page);
        QByteArray name;
        uint64_t numbers[3];
        while (entries.next(name, numbers))
            if (qint32(numbers[0]) != -1)
                next.push_back(qint32(numbers[0]));
        return !entries.broken();
    }

    QFile& file_;
    bool valid_ = false;
    quint32 pageSize_ = 0;
    qint32 root_ = -1;
    qint32 head_ = -1;
    qint64 pagesAt_ = 0;
    quint64 contentAt_ = 0;
};

} // namespace

bool chmDirectoryIsSound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // libchm reports that itself
    Directory directory(file);
    return directory.open() && directory.pageSizeIsSane() && directory.listingEnds() && directory.indexEnds()
           && directory.compressionIsSane();
}

} // namespace fw::ui
