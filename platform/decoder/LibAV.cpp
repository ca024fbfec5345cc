#include "platform/decoder/LibAV.h"

#include <dlfcn.h>
#include <elf.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <mutex>
#include <string_view>

namespace fw::libav {
namespace {

// Sonames matching the headers we compile against, each after the libraries it
// needs, so the dynamic loader finds those already open under their sonames.
// The folder also carries the libraries of the animation encoders (WebP,
// H.264, VP9), so the formats they write do not hang on what the system has.
enum class Use {
    Called,  // we call into it: from the system only these are opened, and
             // the loader brings in what they need from the system too
    Needed,  // a library we call needs it: opened from the folder first
    Shipped, // in the folder with the rest, needed by none we call: left
             // closed, as it brings in dozens of libraries (filters' fonts,
             // voices, renderers) for nothing
};
struct Library {
    const char* name;    // as in FW_LIBAV_FUNCTIONS
    const char* soname;
    Use use;
};
constexpr Library kLibraries[] = {
    {"avutil", "libavutil.so.57", Use::Called},      {"swresample", "libswresample.so.4", Use::Needed},
    {"webp", "libwebp.so.7", Use::Needed},           {"webpmux", "libwebpmux.so.3", Use::Needed},
    {"x264", "libx264.so.164", Use::Needed},         {"vpx", "libvpx.so.7", Use::Needed},
    {"avcodec", "libavcodec.so.59", Use::Called},    {"avformat", "libavformat.so.59", Use::Called},
    {"swscale", "libswscale.so.6", Use::Called},     {"postproc", "libpostproc.so.56", Use::Shipped},
    {"avfilter", "libavfilter.so.8", Use::Shipped},  {"avdevice", "libavdevice.so.59", Use::Shipped},
};
constexpr size_t kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

std::mutex gMutex;
bool gLoaded = false;
Api gApi;
void* gHandles[kLibraryCount] = {};

void* handleOf(const char* name)
{
    for (size_t i = 0; i < kLibraryCount; ++i)
        if (std::string_view(kLibraries[i].name) == name)
            return gHandles[i];
    return nullptr;
}

void unloadAll()
{
    for (size_t i = kLibraryCount; i-- > 0;) {
        if (gHandles[i])
            dlclose(gHandles[i]);
        gHandles[i] = nullptr;
    }
    gApi = Api{};
}

// dlopen maps a truncated library and dies of SIGBUS when it touches the
// missing part, so a half-copied LibAV folder must be caught before that:
// the headers and every loaded segment have to lie inside the file.
bool wholeElfFile(const std::string& path, std::string* why)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        *why = "cannot open it";
        return false;
    }
    const uint64_t size = uint64_t(in.tellg());
    Elf64_Ehdr header{};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::string_view(reinterpret_cast<const char*>(header.e_ident), 4) != ELFMAG ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr)) {
        *why = "not a 64-bit shared library";
        return false;
    }
    const uint64_t tables = header.e_phoff + uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
    const uint64_t sections = header.e_shoff + uint64_t(header.e_shnum) * header.e_shentsize;
    if (tables > size || sections > size) {
        *why = "the file is cut short";
        return false;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    in.seekg(std::streamoff(header.e_phoff));
    in.read(reinterpret_cast<char*>(segments.data()), std::streamsize(segments.size() * sizeof(Elf64_Phdr)));
    for (const Elf64_Phdr& seg : segments) {
        if (!in || seg.p_offset > size || seg.p_filesz > size - seg.p_offset) {
            *why = "the file is cut short";
            return false;
        }
    }
    return true;
}

bool fail(std::string* error, std::string text)
{
    unloadAll();
    if (error)
        *error = std::move(text);
    return false;
}

}  // namespace

bool load(const std::string& folder, std::string* error)
{
    std::lock_guard lock(gMutex);
    if (gLoaded)
        return true;
    // A folder that is there is the program's own copy and must be whole; an
    // installation without one uses the system's libraries by soname.
    std::error_code noFolder;
    const bool own = std::filesystem::is_directory(folder, noFolder);
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    for (size_t i = 0; i < kLibraryCount; ++i) {
        if (kLibraries[i].use == Use::Shipped || (!own && kLibraries[i].use != Use::Called))
            continue;
        const std::string path = own ? dir + kLibraries[i].soname : std::string(kLibraries[i].soname);
        if (std::string why; own && !wholeElfFile(path, &why))
            return fail(error, "Cannot load " + path + ": " + why);
        gHandles[i] = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!gHandles[i]) {
            const char* why = dlerror();
            return fail(error, "Cannot load " + path + ": " + (why ? why : "unknown error"));
        }
    }
#define FW_LIBAV_RESOLVE(lib, fn)                                                           \
    gApi.fn = reinterpret_cast<decltype(gApi.fn)>(dlsym(handleOf(#lib), #fn));              \
    if (!gApi.fn)                                                                           \
        return fail(error, std::string("Missing function ") + #fn + " in lib" #lib);
    FW_LIBAV_FUNCTIONS(FW_LIBAV_RESOLVE)
#undef FW_LIBAV_RESOLVE
    // The program reports failures itself; FFmpeg's own chatter stays off.
    gApi.av_log_set_level(AV_LOG_QUIET);
    gLoaded = true;
    return true;
}

bool loaded()
{
    std::lock_guard lock(gMutex);
    return gLoaded;
}

const Api& api() { return gApi; }

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (!gLoaded || gApi.av_strerror(code, text, sizeof text) < 0)
        return "error " + std::to_string(code);
    return text;
}

}  // namespace fw::libav
