/*
 * Wraps libsodium's argon2id hashing and its random bytes. A hash is a text that carries its own
 * salt and cost settings, so checking needs only that text and the password. Hashes made with
 * other limits therefore still verify.
 */
#include "server/PasswordHasher.hpp"

#include <sodium.h>

#include <stdexcept>

namespace lumo::shop {

namespace {

void initialiseSodium() {
  // Repeated calls are fine: sodium_init() returns 1 when it was done before, and only a negative
  // result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

PasswordHasher::PasswordHasher()
    : PasswordHasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) {}

PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimit)
    : opsLimit_(opsLimit), memLimit_(memLimit) {
  initialiseSodium();
}

PasswordHasher PasswordHasher::fast() {
  return PasswordHasher(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

std::string PasswordHasher::hash(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool PasswordHasher::verify(std::string_view hash, std::string_view password) const {
  // The library expects a null-terminated string, which a string_view does not promise.
  const std::string stored(hash);
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string PasswordHasher::randomKey() {
  initialiseSodium();
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // 16 bytes become 32 hex digits, plus the closing null: 33 characters.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace lumo::shop
