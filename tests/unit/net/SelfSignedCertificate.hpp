/*
 * Builds a P-256 key and a certificate signed with that same key, and owns both for the life of
 * the object. The accessors lend the raw pointers, so a user must not free them or keep them
 * longer than the object.
 */
#pragma once
// A fresh key and a self-signed certificate for 127.0.0.1, made in memory: a TLS peer
// that no trust store knows.
#include <openssl/evp.h>
#include <openssl/ec.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

class SelfSignedCertificate {
 public:
  SelfSignedCertificate() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
    // The field counts from zero: 2 means X.509 version 3.
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
    // Valid from an hour ago to an hour ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate_, name);
    // Signing comes last because the signature covers the fields set above.
    X509_sign(certificate_, key_, EVP_sha256());
  }
  ~SelfSignedCertificate() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
  }
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }

 private:
  EVP_PKEY* key_;
  X509* certificate_;
};
