#pragma once
// The file side of the settings store. The store keeps one copy of the record (in
// Game::settings); of the file it keeps only what tells whether a record would change
// it: the serialized size and hash of every member. The file is read and parsed in
// chunks (at start on a worker, while the assets load) and written by one background
// writer, in order, each write atomic, from chunks serialized on the event thread.
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <boost/json.hpp>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingsFile {
 public:
  // One version of the file: the store replaces it by renaming a new file over it, so
  // a changed file always shows a different inode, size or time.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static std::optional<Stamp> stampOf(const std::filesystem::path& file);

  // The size and hash of serialized bytes.
  struct Print {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Print&) const = default;
  };
  struct MemberPrint {
    std::string key;
    Print print;
    std::uint64_t offset = 0;  // where the value's bytes start in the file
    bool operator==(const MemberPrint& other) const { return key == other.key && print == other.print; }
  };
  // A root object as its serialization shows it: its members in order (a "data" record
  // with an empty print) and, when "data" is a record, that record's members.
  struct Shape {
    std::vector<MemberPrint> root;
    std::vector<MemberPrint> data;
    bool operator==(const Shape&) const = default;
  };

  // A value serialized in chunks, with its print.
  class Bytes {
   public:
    // keep: hold the chunks (else only the print is made); alsoInto: gets every byte too.
    explicit Bytes(bool keep, Bytes* alsoInto = nullptr) : keep_(keep), alsoInto_(alsoInto) {}
    void add(std::string_view bytes);
    void addValue(const boost::json::value& value);
    // Takes over another value's chunks (its print is not added to this one's).
    void append(Bytes&& other);
    Print print() const;
    std::uint64_t size() const { return size_; }
    std::vector<std::string> takeChunks() { return std::move(chunks_); }

   private:
    void mixBlock() const;
    bool keep_;
    Bytes* alsoInto_;
    std::vector<std::string> chunks_;
    std::uint64_t size_ = 0;
    mutable std::string block_;
    mutable std::uint64_t hash_ = 14695981039346656037ULL;
  };

  enum class Problem { None, Missing, Unreadable, NotAnObject };
  struct Read {
    Problem problem = Problem::None;
    std::optional<Stamp> stamp;
    boost::json::object root{lumo::json::RecordPool::storage()};
    Shape shape;
    bool canonical = false;  // the file's bytes are the serialization of `root`
  };
  // Reads and parses the file in chunks and takes its shape: a file in the store's own
  // form member by member, any other whole.
  static Read read(const std::filesystem::path& file);

  using MemberBytes = std::function<Bytes(std::string_view key, const boost::json::value& value)>;
  // Serializes root into out, byte for byte as json::serialize would, each member of its
  // "data" record through memberBytes; gives root's shape.
  static Shape serialize(const boost::json::object& root, Bytes& out, const MemberBytes& memberBytes);

  // Starts reading the file on the writer's worker.
  static void preread(const std::filesystem::path& file);
  // Runs done on loop's thread once the preread has finished: at once when none is
  // running, else at a later turn, so that the event thread never waits for it.
  static void afterPreread(lumo::EventLoop& loop, std::function<void()> done);
  // The preread of file (waiting for it when it is still running) when the file is
  // still the one it read; nothing when there was none or the file changed since.
  static std::optional<Read> takePreread(const std::filesystem::path& file);

  // Queues an atomic write of chunks; done(stamp of the new file, or nothing when it
  // could not be written) runs on loop's thread. Writes land in the order queued.
  static void write(const std::filesystem::path& file, std::vector<std::string> chunks, lumo::EventLoop& loop,
                    std::function<void(std::optional<Stamp>)> done);
  // Whether file is what the writes queued so far make it: one is still queued, or the
  // file is the one the last of them wrote (not when that write failed).
  static bool holdsLastWrite(const std::filesystem::path& file);
  // Blocks until every write queued so far has landed (or failed).
  static void flush();
  // The value of one member of the file, read from its place there; nothing when the
  // bytes there are not the member's any more.
  static std::optional<boost::json::value> readMember(const std::filesystem::path& file, const MemberPrint& member);
};
