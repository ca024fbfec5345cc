#include "gif/Octree.h"

#include "gif/ColorReduction.h"

#include <cassert>
#include <cstdint>

namespace fw::gif {

namespace {

// Nodes live in one pool and link by index; -1 is "none".
struct TOctreeNode {
    bool IsLeaf = false;
    uint32_t PixelCount = 0;
    // Wider than the pixel count needs, so the sums of a large picture
    // cannot overflow and tint its colours.
    uint64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
    int Next = -1;  // next inner node of the same level, most recent first
    int Child[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

class TColorQuantizer {
public:
    explicit TColorQuantizer(int maxColors) : MaxColors(maxColors)
    {
        nodes_.reserve(size_t(maxColors + 2) * (ColorBits + 1));
        for (int& head : ReducibleNodes)
            head = -1;
    }

    void addPixel(uint8_t r, uint8_t g, uint8_t b)
    {
        const uint32_t colour = makeColor(r, g, b);
        if (lastLeaf_ < 0 || colour != lastColour_) {
            lastLeaf_ = leafFor(r, g, b);
            lastColour_ = colour;
        }
        TOctreeNode& leaf = nodes_[lastLeaf_];
        ++leaf.PixelCount;
        leaf.RedSum += r;
        leaf.GreenSum += g;
        leaf.BlueSum += b;
        while (LeafCount > MaxColors && reduce())
            lastLeaf_ = -1;  // the leaf may have been folded away
    }

    std::vector<Rgb> palette() const
    {
        std::vector<Rgb> out;
        out.reserve(size_t(MaxColors));
        if (Tree >= 0)
            collect(Tree, out);
        out.resize(size_t(MaxColors), Rgb{});
        return out;
    }

private:
    static constexpr int ColorBits = 8;

    int createNode(int level)
    {
        int index;
        if (free_.empty()) {
            index = int(nodes_.size());
            nodes_.emplace_back();
        } else {
            index = free_.back();
            free_.pop_back();
            nodes_[index] = TOctreeNode{};
        }
        TOctreeNode& node = nodes_[index];
        node.IsLeaf = level == ColorBits;
        if (node.IsLeaf) {
            ++LeafCount;
        } else {
            node.Next = ReducibleNodes[level];
            ReducibleNodes[level] = index;
        }
        return index;
    }

    // Walks down from the root, creating nodes on the way, to the leaf that
    // collects (r, g, b): red picks bit 2 of the child index, green bit 1, blue bit 0.
    int leafFor(uint8_t r, uint8_t g, uint8_t b)
    {
        if (Tree < 0)
            Tree = createNode(0);
        int node = Tree;
        for (int level = 0; !nodes_[node].IsLeaf; ++level) {
            const int shift = 7 - level;
            const int child = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
            int next = nodes_[node].Child[child];
            if (next < 0) {
                next = createNode(level + 1);
                nodes_[node].Child[child] = next;
            }
            node = next;
        }
        return node;
    }

    // Folds the most recently created inner node of the deepest level that
    // has one into a leaf. False when there is none left to fold.
    bool reduce()
    {
        int level = ColorBits - 1;
        while (level > 0 && ReducibleNodes[level] < 0)
            --level;
        const int index = ReducibleNodes[level];
        if (index < 0)
            return false;
        TOctreeNode& node = nodes_[index];
        ReducibleNodes[level] = node.Next;
        int released = 0;
        for (int& child : node.Child) {
            if (child < 0)
                continue;
            const TOctreeNode& c = nodes_[child];
            assert(c.IsLeaf);  // deeper inner nodes are always folded first
            node.PixelCount += c.PixelCount;
            node.RedSum += c.RedSum;
            node.GreenSum += c.GreenSum;
            node.BlueSum += c.BlueSum;
            free_.push_back(child);
            child = -1;
            ++released;
        }
        node.IsLeaf = true;
        LeafCount -= released - 1;
        return true;
    }

    void collect(int index, std::vector<Rgb>& out) const
    {
        const TOctreeNode& node = nodes_[index];
        if (node.IsLeaf) {
            const uint64_t n = node.PixelCount;
            out.push_back(n == 0 ? Rgb{}
                                 : Rgb{uint8_t(node.RedSum / n), uint8_t(node.GreenSum / n),
                                       uint8_t(node.BlueSum / n)});
            return;
        }
        for (int child : node.Child)
            if (child >= 0)
                collect(child, out);
    }

    int Tree = -1;
    int LeafCount = 0;
    int ReducibleNodes[ColorBits];
    int MaxColors;
    std::vector<TOctreeNode> nodes_;
    std::vector<int> free_;
    int lastLeaf_ = -1;  // where the previous pixel went, while the tree keeps it
    uint32_t lastColour_ = 0;
};

}  // namespace

std::vector<Rgb> BuildOctreePalette(const FrameBitmap& source, int colors)
{
    if (colors <= 0)
        return {};
    if (source.indexed())
        return BuildOctreePalette(trueColourCopy(source), colors);
    TColorQuantizer quantizer(colors);
    const int bytes = source.bitsPerPixel() / 8;
    for (int y = 0; y < source.height(); ++y) {
        const uint8_t* p = source.scanLine(y);
        for (int x = 0; x < source.width(); ++x, p += bytes)
            quantizer.addPixel(p[2], p[1], p[0]);
    }
    return quantizer.palette();
}

}  // namespace fw::gif
