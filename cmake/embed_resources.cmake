# Writes OUT, a C++ file that holds every resource file as a byte array and
# registers it with the kit under its path relative to ROOT. FILES holds the
# files separated by "|".
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(table "")
set(index 0)
foreach(file ${FILES})
  file(RELATIVE_PATH rel ${ROOT} ${file})
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "static const unsigned char res_${index}[] = {${bytes} 0};\n")
  string(APPEND table "  {\"${rel}\", res_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated at build time from resources/: do not edit.
#include <cstddef>
namespace tv {
struct EmbeddedResource { const char* path; const unsigned char* data; std::size_t size; };
void register_embedded_resources(const EmbeddedResource* table, std::size_t count);
}
namespace {
${body}
const tv::EmbeddedResource table[] = {
${table}  {nullptr, nullptr, 0}
};
struct Registrar {
  Registrar() { tv::register_embedded_resources(table, ${index}); }
} registrar;
}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
