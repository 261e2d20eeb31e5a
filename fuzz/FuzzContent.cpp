// Fuzz target: the content readers. A copy of the real content is made once; each input replaces one
// of its JSON files (chosen by the input's first byte) with the rest of the input, and the whole
// content is loaded as at start-up. Any input must give a loaded content or one error line, never a
// crash; the file is put back afterwards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/Content.h"

namespace {

namespace fs = std::filesystem;

struct Copy {
    fs::path root;
    std::vector<fs::path> files;        // every .json of the copy, in a fixed order
    std::vector<std::string> original;  // their texts
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

Copy& TheCopy() {
    static Copy copy = [] {
        Copy c;
        std::string pattern = (fs::temp_directory_path() / "pairdrop-fuzz-content-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        c.root = fs::path(pattern) / "content";
        fs::copy(GAME::DefaultContentDirectory(), c.root, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(c.root))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                c.files.push_back(entry.path());
        std::sort(c.files.begin(), c.files.end());
        for (const fs::path& f : c.files) c.original.push_back(ReadAll(f));
        // Left to the exit, after the statics have gone: a path of its own, never freed.
        static const fs::path* const scratch = new fs::path(pattern);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*scratch, ec);
        });
        return c;
    }();
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Copy& copy = TheCopy();
    const std::size_t which = data[0] % copy.files.size();
    WriteAll(copy.files[which], reinterpret_cast<const char*>(data + 1), size - 1);
    GAME::Content content;
    std::string error;
    const bool ok = GAME::LoadContent(copy.root, content, error);
    if (!ok && (error.empty() || error.find('\n') != std::string::npos)) {
        std::fprintf(stderr, "content refused without one error line: '%s'\n", error.c_str());
        std::abort();
    }
    const std::string& back = copy.original[which];
    WriteAll(copy.files[which], back.data(), back.size());
    return 0;
}
