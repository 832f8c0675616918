/*
 * Turns adbkey.pub lines into OpenSSL RSA public keys and checks AUTH signatures against them.
 * decodeBase64 and wordAt unpack the key record, and parsePublicKey builds the key through the
 * OpenSSL parameter API. AdbKeys::load collects one key a line, and verify tries each key on a
 * token from randomToken.
 */
#include "adb_auth.h"

#include "adb_packet.h"
#include "error.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <fstream>

namespace vboard::adb {

namespace {

// The key record: the modulus size in 32-bit words, a Montgomery constant,
// the modulus (least significant word first), R^2 mod N (unused here) and
// the public exponent, all little-endian.
constexpr size_t kMaxWords = 1024;

// Input whose length is not a multiple of 4 is rejected, as EVP_DecodeBlock decodes whole
// 4-character groups.
std::string decodeBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return "";
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return "";
  size_t size = static_cast<size_t>(n);
  // EVP_DecodeBlock yields 3 bytes per group, padding included: a last group ending in "==" gives
  // 3 bytes, trimmed here to 1.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;  // padding decodes as zeros
  out.resize(size);
  return out;
}

void freeKey(EVP_PKEY* key) { EVP_PKEY_free(key); }

}  // namespace

void AdbKeys::Free::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> parsePublicKey(const std::string& line) {
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> none(nullptr, freeKey);
  // Only the base64 field before the first whitespace is decoded.
  const std::string record = decodeBase64(line.substr(0, line.find_first_of(" \t\r\n")));
  if (record.size() < 4) return none;
  const char* p = record.data();
  const size_t words = wordAt(p);
  // The record size is 4 (word count) + 4 (constant) + 4*words (modulus) + 4*words (R^2) + 4
  // (exponent); a 2048-bit key has 64 words, so 524 bytes, with the modulus at offset 8 and the
  // exponent at 520.
  if (words == 0 || words > kMaxWords || record.size() != 12 + 8 * words) return none;
  std::string modulus(record, 8, 4 * words);  // little-endian bytes
  const uint32_t exponent = wordAt(p + 8 + 8 * words);

  EVP_PKEY* key = nullptr;
  BIGNUM* n = BN_lebin2bn(reinterpret_cast<const unsigned char*>(modulus.data()), static_cast<int>(modulus.size()), nullptr);
  BIGNUM* e = BN_new();
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  // Any failing step leaves key null, so a null pointer is returned; the frees below run on every
  // path.
  if (n && e && build && ctx && BN_set_word(e, exponent) && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e) && (params = OSSL_PARAM_BLD_to_param(build)) &&
      EVP_PKEY_fromdata_init(ctx) == 1)
    EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params);
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  BN_free(e);
  BN_free(n);
  return std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>(key, freeKey);
}

AdbKeys AdbKeys::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Error("cannot read the keys file " + path);
  AdbKeys keys;
  std::string line;
  // number counts skipped lines too, so an error names the file's own line.
  for (int number = 1; std::getline(in, line); ++number) {
    // A comment needs '#' in the first column.
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
    auto key = parsePublicKey(line);
    if (!key) throw Error(path + ":" + std::to_string(number) + ": not an adb public key");
    keys.keys_.emplace_back(key.release());
  }
  if (keys.keys_.empty()) throw Error(path + " holds no key");
  return keys;
}

bool AdbKeys::verify(const std::string& token, const std::string& signature) const {
  if (token.size() != kTokenSize) return false;
  // Keys are tried in file order; the first that verifies wins.
  for (const auto& key : keys_) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.get(), nullptr);
    // The token is passed as the SHA-1 digest itself, which is why kTokenSize is 20.
    const bool ok = ctx && EVP_PKEY_verify_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1()) == 1 &&
                    EVP_PKEY_verify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                    reinterpret_cast<const unsigned char*>(token.data()), token.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (ok) return true;
  }
  return false;
}

std::string randomToken() {
  std::string token(kTokenSize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&token[0]), static_cast<int>(token.size())) != 1)
    throw Error("no random bytes for an AUTH token");
  return token;
}

}  // namespace vboard::adb
