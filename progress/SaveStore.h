// A small keyed store for the records of independent services. Each group of participants lives
// in one file of the private data folder, written through a one-step "_" backup and scrambled
// with the device identifier. A file that does not read back is kept aside and the backup used.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/SingletonMono.h"
#include "progress/ISaveData.h"

class SaveStore : public Singleton<SaveStore> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";

    // One named place of a group. A participant that goes away (its scene closes) leaves its place
    // and its last data behind: a save meanwhile writes that text, so its record is not dropped,
    // and the next participant of the name takes the place back, so the order never changes.
    // Entries of the file that nobody registered are kept the same way.
    struct Slot {
        std::string name;
        ISaveData* participant = nullptr;
        std::string kept; // the stored text while there is no participant
    };
    // Places in registration order (a name registered again keeps its place).
    using Group = std::vector<Slot>;
    Group mandatoryGroup;
    Group optionalGroup;

    void Register(const std::string& name, ISaveData* participant, bool mandatory = true);
    // A participant that is going away: its place and its current data stay (see Slot).
    void Unregister(ISaveData* participant);

    // Hands the groups asked for to the background writer and returns at once. False when a group
    // file is known not to be kept up to date: the store cannot be used this session, or the
    // previous write of the file failed (its error line was written when it did).
    bool Save(bool mandatory, bool optional);
    // Save, then wait until the files are on disk: true when every group asked for was written (a
    // group without places counts as written). For what must be stored before the game goes on.
    bool SaveAndWait(bool mandatory, bool optional);
    void Load(bool mandatory, bool optional);

    // Scrambles `data` in place and queues the backup rotation and the write; false when the
    // previous write of the file failed.
    bool SaveToFile(const std::string& fileName, std::string& data, bool hasBackup);
    // Reads the current file, else the backup, and unscrambles it; false when neither can be read.
    bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup);
    // Exclusive-or with the UTF-8 device identifier, in place; the same call restores the data.
    static void SimpleEncrypt(std::string& data);
    static void SimpleEncrypt(std::string& data, const std::string& key);

    // The plain content of a group file: {"_keys": [names], "_values": [JSON texts]}.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    static std::string EncodeGroup(const Entries& entries);
    // nullopt (with `error`) when the text is not such an object.
    static std::optional<Entries> DecodeGroup(const std::string& text, std::string* error = nullptr);

private:
    bool SaveGroup(const Group& group, const char* fileName);
    void LoadGroup(Group& group, const char* fileName);
    // Reads, unscrambles and decodes one file; a file that does not decode is moved aside.
    std::optional<Entries> ReadGroupFile(const std::string& fileName);
};
