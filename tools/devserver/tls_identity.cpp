/*
 * Builds a self-signed authority and a server certificate signed with its key, all in memory, and
 * hands them out as PEM text. Each certificate is filled in, then extended, then signed, because
 * the signature covers everything set before it. The authority's private key is not part of the
 * result and is freed when Make returns, so nothing more can be signed with it. Failed checks
 * throw, and two file helpers store and load the texts.
 */
#include "tools/devserver/tls_identity.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace devserver {
namespace {

// One deleter overloaded by type, so each unique_ptr calls the matching OpenSSL free function.
struct Free {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* cert) const { X509_free(cert); }
  void operator()(BIO* bio) const { BIO_free(bio); }
  void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the test TLS identity: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  return key;
}

void Extend(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context supplies the certificates from which key identifiers are derived: "hash" uses the
  // subject's key, "keyid" the issuer's identifier.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
  // X509_add_ext adds a copy, so the local extension is still freed here; -1 appends it at the
  // end.
  Check(extension && X509_add_ext(cert, extension.get(), -1) == 1, "extension");
}

Cert NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, int validDays) {
  Cert cert(X509_new());
  Check(cert != nullptr, "certificate");
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[8];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clearing the top bit keeps the serial within 8 bytes when encoded, since a set bit would need
  // a leading zero byte to stay positive.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())), "serial");
  BN_free(number);
  // Starting an hour back lets a client whose clock runs slightly behind accept the certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(validDays) * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // Without an issuer the certificate names itself, which makes it a root.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

template <class Write>
std::string Pem(Write write) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  Check(bio && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  // The memory belongs to the BIO, so it is copied into the string before the BIO is freed on
  // return.
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size_t(size));
}

}  // namespace

TlsIdentity TlsIdentity::Make(const std::vector<std::string>& serverNames, int validDays) {
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Kashi devserver test CA", nullptr, validDays);
  Extend(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  Extend(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // Needed before the server certificate is extended: its "keyid:always" copies this identifier
  // and fails if the authority has none.
  Extend(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's length, so success is any positive number, not just 1.
  Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signature");

  Key serverKey = NewKey();
  Cert server = NewCert(serverKey.get(), "Kashi devserver", ca.get(), validDays);
  std::string names;
  for (const auto& name : serverNames)
    names += (names.empty() ? "" : ",") + (name.rfind("IP:", 0) == 0 ? name : "DNS:" + name);
  Extend(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  Extend(server.get(), ca.get(), NID_subject_alt_name, names);
  Extend(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  Extend(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server signature");

  TlsIdentity identity;
  identity.caPem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
  identity.certPem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
  identity.keyPem = Pem([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return identity;
}

void WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  // Access is narrowed while the file is still empty, before any of the text is written.
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  out << text;
  // Flushing here reports a late failure such as a full disk, which the stream's destructor would
  // swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace devserver
