# cmake -DDER=<file> -DOUT=<source> -P EmbedPublicKey.cmake: writes the C++ source that embeds the
# trade front's public key (140 bytes of PKCS #1 RSAPublicKey DER) in the trader API library,
# rewriting it only when the bytes change.
file(READ "${DER}" hex HEX)
string(LENGTH "${hex}" digits)
if(NOT digits EQUAL 280)
  message(FATAL_ERROR "${DER} is not 140 bytes: it holds no key the hello can use")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}.new"
  "// Made by the build from ${DER}: the trade front's public key.\n"
  "#include \"FrontHello.h\"\n\n"
  "namespace Veko::TraderApi {\n\n"
  "const unsigned char kFrontPublicKey[kFrontPublicKeySize] = { ${bytes} };\n\n"
  "}  // namespace Veko::TraderApi\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
