// Who may connect to `vboard serve --adb-keys FILE`: the hosts holding the
// private half of a key listed in FILE, one a line in the format of the
// host's ~/.android/adbkey.pub (base64 of the key record, a space, a name).
// The board sends a random token; the host signs it with its key (RSA,
// PKCS#1 v1.5 over the token as a SHA-1 digest); the board checks the
// signature with OpenSSL's libcrypto.
#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace vboard::adb {

// Size of the token a host signs.
constexpr size_t kTokenSize = 20;

class AdbKeys {
 public:
  // Throws Error naming the file and line of a key it cannot read, or when
  // the file holds no key.
  static AdbKeys load(const std::string& path);

  // True when one of the keys made `signature` of `token`.
  bool verify(const std::string& token, const std::string& signature) const;

 private:
  struct Free {
    void operator()(EVP_PKEY* key) const;
  };
  std::vector<std::unique_ptr<EVP_PKEY, Free>> keys_;
};

// The public key of one line of such a file (the text after the key is
// ignored); null when it is not a key.
std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> parsePublicKey(const std::string& line);

// kTokenSize random bytes from the system's generator.
std::string randomToken();

}  // namespace vboard::adb
