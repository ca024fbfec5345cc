// Extension blocks written before a frame's image data. Each belongs to one
// frame; its creator appends it to the frame's ExtensionBlocks, which then
// owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw::gif {

class TStream;
class TGIFSubImage;

class TGIFExtension {
public:
    explicit TGIFExtension(TGIFSubImage& frame) : frame_(frame) {}
    virtual ~TGIFExtension() = default;
    TGIFExtension(const TGIFExtension&) = delete;
    TGIFExtension& operator=(const TGIFExtension&) = delete;

    TGIFSubImage& Frame() const { return frame_; }
    virtual void SaveToStream(TStream& stream) const = 0;

private:
    TGIFSubImage& frame_;
};

// Delay, disposal and transparency of the frame that follows (label 0xF9).
class TGIFGraphicControlExtension : public TGIFExtension {
public:
    // Becomes the frame's ControlExtension when the frame has none yet.
    explicit TGIFGraphicControlExtension(TGIFSubImage& frame);
    ~TGIFGraphicControlExtension() override;

    bool TransparentFlag() const { return packed_ & 0x01; }
    void SetTransparentFlag(bool on);
    bool UserInputFlag() const { return packed_ & 0x02; }
    void SetUserInputFlag(bool on);
    int DisposalMethod() const { return (packed_ >> 2) & 7; }
    void SetDisposalMethod(int method);
    uint8_t TransparentIndex() const { return transparentIndex_; }
    // An index outside the frame's active colour table is warned about and
    // stored as 0.
    void SetTransparentIndex(int index);

    uint16_t DelayCentiseconds = 0;

    void SaveToStream(TStream& stream) const override;

private:
    uint8_t packed_ = 0;
    uint8_t transparentIndex_ = 0;
};

class TGIFApplicationExtension : public TGIFExtension {
public:
    TGIFApplicationExtension(TGIFSubImage& frame, std::string identifier, std::string authentication);
    const std::string& Identifier() const { return identifier_; }
    const std::string& Authentication() const { return authentication_; }
    void SaveToStream(TStream& stream) const override;

protected:
    // The data sub-blocks after the 11-byte identification.
    virtual void SaveData(TStream& stream) const = 0;

private:
    std::string identifier_, authentication_;
};

// The looping block browsers honour: "NETSCAPE2.0".
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    explicit TGIFAppExtNSLoop(TGIFSubImage& frame);
    uint16_t LoopCount = 0;  // 0 repeats forever
    uint32_t BufferingSize = 0;

protected:
    void SaveData(TStream& stream) const override;
};

// An application block the engine has no meaning for; its data is kept as is.
class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    using TGIFApplicationExtension::TGIFApplicationExtension;
    std::vector<uint8_t> Data;

protected:
    void SaveData(TStream& stream) const override;
};

class TGIFCommentExtension : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;
    std::string Text;
    void SaveToStream(TStream& stream) const override;
};

// Plain text block: a text grid drawn over the frame.
class TGIFTextExtension : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;
    uint16_t GridLeft = 0, GridTop = 0, GridWidth = 0, GridHeight = 0;
    uint8_t CellWidth = 0, CellHeight = 0, ForegroundIndex = 0, BackgroundIndex = 0;
    std::string Text;
    void SaveToStream(TStream& stream) const override;
};

// The frame's ordered, owning list of extension blocks.
class TGIFExtensionList {
public:
    int Count() const { return int(items_.size()); }
    TGIFExtension& operator[](int i) const { return *items_[size_t(i)]; }
    // Takes ownership and appends; returns the block.
    template <class T>
    T& Add(std::unique_ptr<T> ext)
    {
        T& ref = *ext;
        items_.push_back(std::move(ext));
        return ref;
    }
    // Destroys the block at the index.
    void Delete(int i);
    void Clear();

private:
    std::vector<std::unique_ptr<TGIFExtension>> items_;
};

// Writes bytes as GIF data sub-blocks of at most 255 bytes, then the terminator.
void WriteSubBlocks(TStream& stream, const uint8_t* data, size_t size);

}  // namespace fw::gif
