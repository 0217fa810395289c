#pragma once
// What makes a downloaded installer trustworthy: the publisher signs the
// version, the installer's SHA-256 and its size with Ed25519; the program
// checks the signature with the publisher's public key, then the file
// against the signed hash and size.
#include <cstdint>
#include <filesystem>
#include <string>

/// The exact bytes the publisher signs: "<version>\n<sha256>\n<size>\n".
std::string SignedUpdateMessage(const std::string& version, const std::string& sha256,
                                std::uint64_t size);
/// True when `signatureBase64` is a valid Ed25519 signature of `message` by
/// the public key in `publicKeyPem`. Malformed keys or signatures give false.
bool VerifyEd25519(const std::string& publicKeyPem, const std::string& message,
                   const std::string& signatureBase64);
/// Lowercase hex SHA-256 of a file. Throws xError when it cannot be read.
std::string FileSha256(const std::filesystem::path& file);
/// Standard base64 (RFC 4648) with padding; false on any other character.
bool DecodeBase64(const std::string& text, std::string& bytes);
