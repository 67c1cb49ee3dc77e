/*
 * Checks by table how ClassifyAddress sorts an address into network or local, with a file path or
 * an error, and how EncodeForm turns key-value pairs into a request body. Both tests compare the
 * exact text that comes back.
 */
#include "assets/detail/RequestAddress.h"

#include <gtest/gtest.h>

namespace vexora::detail {
namespace {

TEST(RequestAddress, ClassifiesNetworkAndLocalAddresses) {
  struct Case {
    const char* url;
    bool local;
    const char* path;
    const char* error;
  };
  // A network address leaves path and error empty. A refused file URL still counts as local, with
  // an empty path and the error set. Escapes are decoded in file URLs, but a broken one such as
  // %zz stays as written.
  const Case cases[] = {
      {"http://h/a.bundle", false, "", ""},
      {"HTTPS://h", false, "", ""},
      {"ftp://h/x", false, "", ""},
      {"/data/a.txt", true, "/data/a.txt", ""},
      {"rel/a b.txt", true, "rel/a b.txt", ""},
      {"a%20b.txt", true, "a%20b.txt", ""},  // plain paths are taken literally
      {"jar:file:///app.apk!/assets/x", true, "jar:file:///app.apk!/assets/x", ""},
      {"file:///tmp/a%20b.txt", true, "/tmp/a b.txt", ""},
      {"File://localhost/tmp/x", true, "/tmp/x", ""},
      {"file:///tmp/%E4%B8%AD.txt", true, "/tmp/中.txt", ""},
      {"file:///tmp/x.txt?v=1#top", true, "/tmp/x.txt", ""},
      {"file:///tmp/100%", true, "/tmp/100%", ""},
      {"file:///tmp/%zz", true, "/tmp/%zz", ""},
      {"file://server/share", true, "", "Unsupported file URL host 'server': file://server/share"},
      {"file:///tmp/a%00b", true, "", "Invalid file URL: file:///tmp/a%00b"},
      {"file://", true, "", "Invalid file URL: file://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    RequestAddress a = ClassifyAddress(c.url);
    EXPECT_EQ(a.local, c.local);
    EXPECT_EQ(a.path, c.path);
    EXPECT_EQ(a.error, c.error);
  }
}

TEST(RequestAddress, EncodesFormsAsUrlEncoded) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> form;
    const char* body;
  };
  // Pairs keep their order and repeated keys. Escaping works on UTF-8 bytes, so 名 becomes
  // %E5%90%8D; a space turns into + and a literal + into %2B.
  const Case cases[] = {
      {{}, ""},
      {{{"a", "1"}, {"b", "2"}, {"a", "3"}}, "a=1&b=2&a=3"},
      {{{"k", "a b"}}, "k=a+b"},
      {{{"k&=", "&=+%"}}, "k%26%3D=%26%3D%2B%25"},
      {{{"名", "值"}}, "%E5%90%8D=%E5%80%BC"},
      {{{"x", "*-._~/"}}, "x=*-._%7E%2F"},
      {{{"e", ""}}, "e="},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeForm(c.form), c.body);
}

}  // namespace
}  // namespace vexora::detail
