# Writes a C++ source that holds a compiled message catalogue's bytes, so that a Windows program
# carries its translations inside its one file.
#   cmake -D CATALOGUE=ja.mo -D LANGUAGE=ja -D OUTPUT=catalogue_ja.cpp -P EmbedCatalogue.cmake
file(READ ${CATALOGUE} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made at build time from po/${LANGUAGE}.po: its compiled catalogue.
#include \"platform/win32/embedded_catalogues.h\"

namespace ugf2sgf::platform {
namespace {
const unsigned char bytes[] = {
${bytes}
};
}  // namespace

extern const EmbeddedCatalogue catalogue_${LANGUAGE}{\"${LANGUAGE}\", {bytes, sizeof bytes}};

}  // namespace ugf2sgf::platform
")
