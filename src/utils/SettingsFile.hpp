#pragma once
// The format of the settings file. The store keeps one copy of the record (in
// Game::settings); of the file it keeps only what tells whether a record would change
// it: the fingerprint (serialized size and hash) and place of every member. The file is
// read and parsed in chunks, member by member, and written from pieces serialized on
// the event thread and spans of the file kept as they are.
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/SharedInstance.hpp"
#include "platform/runtime/FileIO.hpp"

#include <boost/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingsFile {
 public:

  // The size and hash of serialized bytes: two values whose fingerprints are equal
  // serialize to the same bytes (as far as a 64-bit hash tells).
  struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  // Takes bytes as they come and gives their fingerprint.
  class Fingerprinter {
   public:
    void add(std::string_view bytes);
    Fingerprint fingerprint() const;

   private:
    void mixBlock() const;
    std::uint64_t size_ = 0;
    mutable std::string block_;
    mutable std::uint64_t hash_ = 14695981039346656037ULL;
  };
  // The fingerprint of a value's serialization (nothing of it kept).
  static Fingerprint fingerprintOf(const boost::json::value& value);

  struct MemberFingerprint {
    std::string key;
    Fingerprint fingerprint;
    std::uint64_t offset = 0;  // where the value's bytes start in the file
    bool operator==(const MemberFingerprint& other) const {
      return key == other.key && fingerprint == other.fingerprint;
    }
  };
  // A root object as its serialization shows it: its members in order (a "data" record
  // with an empty fingerprint) and, when "data" is a record, that record's members.
  struct Shape {
    std::vector<MemberFingerprint> root;
    std::vector<MemberFingerprint> data;
    bool operator==(const Shape&) const = default;
  };

  // A value serialized as the store writes it, in chunks, with its fingerprint.
  class SerializedValue {
   public:
    explicit SerializedValue(const boost::json::value& value);
    Fingerprint fingerprint() const { return fingerprinter_.fingerprint(); }
    std::vector<std::string> takeChunks() { return std::move(chunks_); }

   private:
    std::vector<std::string> chunks_;
    Fingerprinter fingerprinter_;
  };

  // What one write puts into the file, in order: new bytes, and spans of the file as the
  // write before left it (a member stored unchanged keeps its bytes without being
  // serialized again; the writer copies them and checks their fingerprint).
  class FileContent {
   public:
    void add(std::string_view bytes);
    void append(SerializedValue&& value);
    void keepStored(const MemberFingerprint& stored);
    std::uint64_t size() const { return size_; }

    struct Piece {
      std::string bytes;
      std::optional<MemberFingerprint> stored;  // else the bytes are new
    };
    std::vector<Piece> takePieces() { return std::move(pieces_); }

   private:
    std::vector<Piece> pieces_;
    std::uint64_t size_ = 0;
  };

  enum class Problem { None, Missing, Unreadable, NotAnObject };
  struct Read {
    Problem problem = Problem::None;
    std::optional<lumo::fileio::FileStamp> stamp;  // of the file read
    boost::json::object root{lumo::json::RecordPool::storage()};
    Shape shape;
    bool canonical = false;  // the file's bytes are the serialization of `root`
  };
  // Reads and parses the file in chunks and takes its shape: a file in the store's own
  // form member by member, any other whole.
  static Read read(const std::filesystem::path& file);

  // Puts the bytes of one member of the "data" record into out; gives their fingerprint.
  using PutMember =
      std::function<Fingerprint(std::string_view key, const boost::json::value& value, FileContent& out)>;
  // Serializes root into out, byte for byte as json::serialize would, each member of its
  // "data" record through putMember; gives root's shape.
  static Shape serialize(const boost::json::object& root, FileContent& out, const PutMember& putMember);

  // Writes content over file atomically, copying the spans it keeps from file as it
  // stands; false when it could not be written or a kept span's bytes are not the
  // member's any more.
  static bool write(const std::filesystem::path& file, const std::vector<FileContent::Piece>& content);
  // The value of one member of the file, read from its place there; nothing when the
  // bytes there are not the member's any more.
  static std::optional<boost::json::value> readMember(const std::filesystem::path& file,
                                                      const MemberFingerprint& member);
};

// Change-record members already serialized, by member name.
using SerializedMembers = std::map<std::string, SettingsFile::SerializedValue, std::less<>>;
