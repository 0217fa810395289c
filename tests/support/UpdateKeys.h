#pragma once
// A publisher's Ed25519 key pair made for one test run, so the tests can sign
// version documents as the publisher would.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>
#include <string>

class xTestPublisher {
 public:
  xTestPublisher() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &key_) != 1)
      throw std::runtime_error("cannot make an Ed25519 key");
    EVP_PKEY_CTX_free(context);
  }
  ~xTestPublisher() { EVP_PKEY_free(key_); }
  xTestPublisher(const xTestPublisher&) = delete;
  xTestPublisher& operator=(const xTestPublisher&) = delete;

  std::string PublicKeyPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key_);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
  }

  /// Base64 of the Ed25519 signature of `message`.
  std::string Sign(const std::string& message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(context, signature, &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(context);
    unsigned char encoded[100];
    const int n = EVP_EncodeBlock(encoded, signature, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n));
  }

 private:
  EVP_PKEY* key_ = nullptr;
};
