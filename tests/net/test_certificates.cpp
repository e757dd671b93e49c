/*
 * Builds the certificates for the TLS tests with OpenSSL: a self-signed CA, then a server
 * certificate signed by it, both written as PEM files into a temporary folder. The order matters,
 * because the server's certificate takes its issuer name and key identifier from the finished CA,
 * and extensions must be added before signing since the signature covers them. The returned object
 * owns the folder and removes it when destroyed, while the OpenSSL objects are freed as soon as
 * the files are written.
 */
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <random>
#include <stdexcept>

#include "tests/net/loopback.h"

namespace nettest {

namespace {

// The caller owns the key and must release it with EVP_PKEY_free.
EVP_PKEY* NewKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("cannot make a test key");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context tells OpenSSL which certificates to read: "hash" is computed from the subject's
  // key, and "keyid:always" copies the identifier found in the issuer.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (!extension) throw std::runtime_error("cannot make a certificate extension");
  X509_add_ext(cert, extension, -1);
  // X509_add_ext stored a copy, so this one has to be freed here.
  X509_EXTENSION_free(extension);
}

// Returns an unsigned certificate that the caller owns; extensions and signature come afterwards.
// A null issuer makes it name itself, as a root does.
X509* NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey) {
  static std::mt19937 serials(std::random_device{}());
  X509* cert = X509_new();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  // The mask keeps 31 bits, so the serial is not negative even where long has 32 bits.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(serials() & 0x7fffffff));
  // Begins an hour in the past, so a small clock difference does not make the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  // Points into the certificate, so it is edited in place and must not be freed separately.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  if (cert) PEM_write_X509(file, cert);
  // No cipher is given, so the key is written unencrypted and the server needs no password to load
  // it.
  if (key) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(file);
}

}  // namespace

std::unique_ptr<TestCertificates> TestCertificates::Make(const std::vector<std::string>& serverNames) {
  // Owned from the start: if a later step throws, the destructor still removes the folder.
  auto made = std::make_unique<TestCertificates>();
  TestCertificates& out = *made;
  static int counter = 0;
  // The process id separates test programs running at the same time, and the counter separates
  // calls within one.
  out.folder = std::filesystem::temp_directory_path() /
               ("kashi-net-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(out.folder);

  EVP_PKEY* caKey = NewKey();
  X509* ca = NewCert(caKey, "Kashi test CA", nullptr, nullptr);
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must be present before the server's authority key identifier is made, which reads it from the
  // CA.
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  X509_sign(ca, caKey, EVP_sha256());

  EVP_PKEY* serverKey = NewKey();
  X509* server = NewCert(serverKey, "kashi test server", ca, caKey);
  std::string names;
  for (const auto& n : serverNames)
    names += (names.empty() ? "" : ",") + (n.starts_with("IP:") ? n : "DNS:" + n);
  AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(server, ca, NID_subject_alt_name, names);
  AddExtension(server, ca, NID_ext_key_usage, "serverAuth");
  AddExtension(server, ca, NID_authority_key_identifier, "keyid:always");
  X509_sign(server, caKey, EVP_sha256());

  out.caFile = (out.folder / "ca.pem").string();
  out.serverCertFile = (out.folder / "server.pem").string();
  out.serverKeyFile = (out.folder / "server.key").string();
  WritePem(out.caFile, ca, nullptr);
  WritePem(out.serverCertFile, server, nullptr);
  WritePem(out.serverKeyFile, nullptr, serverKey);
  X509_free(server);
  X509_free(ca);
  EVP_PKEY_free(serverKey);
  EVP_PKEY_free(caKey);
  return made;
}

TestCertificates::~TestCertificates() {
  // Passing an error code keeps remove_all from throwing on file system errors inside a
  // destructor; the empty check covers an object that never got a folder.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace nettest
