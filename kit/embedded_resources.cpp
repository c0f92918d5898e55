// The table of resource files compiled into the program (see
// cmake/embed_resources.cmake); the resource loader looks files up here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct EmbeddedResource {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

namespace {
const EmbeddedResource* g_table = nullptr;
std::size_t g_count = 0;
}  // namespace

void register_embedded_resources(const EmbeddedResource* table, std::size_t count) {
    g_table = table;
    g_count = count;
}

// The bytes of the resource file at path (relative to resources/), or an
// empty view when the program holds no such file.
std::string_view embedded_resource(std::string_view path) {
    for (std::size_t i = 0; i < g_count; ++i)
        if (path == g_table[i].path)
            return {reinterpret_cast<const char*>(g_table[i].data), g_table[i].size};
    return {};
}

std::vector<std::string> embedded_resource_paths() {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < g_count; ++i) paths.emplace_back(g_table[i].path);
    return paths;
}

}  // namespace tv
