#pragma once
// A raw loopback connection to the shop, for requests no HTTP client would send, over
// plain TCP or TLS (a throw-away client that checks no certificate).
#include <openssl/ssl.h>

#include <string>

class RawConnection {
 public:
  enum class Tls { None, Handshake, NoHandshake };

  // Connects to the port of `url`; over https, shakes hands unless told not to (a client
  // that stalls its handshake).
  explicit RawConnection(const std::string& url, Tls tls = Tls::Handshake);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes);
  // True once the shop has answered or closed its side.
  bool shopSpoke();
  // Waits up to `ms` for the shop to answer or close; true when it did.
  bool shopSpeaksWithin(int ms);
  // Everything the shop sends until it closes the connection (or 10 s pass).
  std::string readToEnd();

 private:
  int socket_;
  SSL_CTX* context_ = nullptr;
  SSL* tls_ = nullptr;
  bool connected_ = false;
};
