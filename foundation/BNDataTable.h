// A configuration table: an ordered list of plain records and the name of the record field that
// serves as its key. Loaded from {"primaryKeyName": "id", "records": [ ... ]}. Rows keep the file's
// order (fighters and stages are addressed by row). Searches report bad arguments as values.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RecordFields.h"
#include "foundation/TableError.h"
#include "foundation/TypeName.h"
#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Log.h"

template <class TRecord> class BNDataTable {
public:
    using Record = TRecord;
    virtual ~BNDataTable() = default;

    std::vector<TRecord> records;
    std::string primaryKeyName = "id";

    // Linear search of the whole list: the first record whose key equals value, or nullptr.
    const TRecord* GetRecord(const TableKey& value) const {
        auto key = ResolveKey();
        if (!key.ok()) {
            sky::Log::Error(std::string(TypeName<TRecord>()) + ": " + key.error().What());
            return nullptr;
        }
        for (const TRecord& r : records)
            if ((*key).get(r) == value) return &r;
        return nullptr;
    }

    // Every record of the run of equal keys around a binary-search hit (the list must be sorted
    // by key): the ones before the hit nearest first, then the hit, then the ones after it.
    // An empty optional when no key equals value.
    TableResult<std::optional<std::vector<TRecord>>> GetRecords(const TableKey& value) const {
        auto hit = BinarySearch(0, Count(), value);
        if (!hit.ok()) return hit.error();
        if (*hit < 0) return std::optional<std::vector<TRecord>>();
        auto resolved = ResolveKey();
        const auto& key = *resolved;
        std::vector<TRecord> out;
        for (int i = *hit - 1; i >= 0 && key.get(records[static_cast<size_t>(i)]) == value; --i)
            out.push_back(records[static_cast<size_t>(i)]);
        out.push_back(records[static_cast<size_t>(*hit)]);
        for (int i = *hit + 1; i < Count() && key.get(records[static_cast<size_t>(i)]) == value; ++i)
            out.push_back(records[static_cast<size_t>(i)]);
        return std::optional<std::vector<TRecord>>(std::move(out));
    }

    // Position of a record with an equal key in [index, index + length), or the bitwise
    // complement of the position where value would be inserted.
    TableResult<int> BinarySearch(int index, int length, const TableKey& value) const {
        if (auto bad = CheckRange(index, length)) return *bad;
        auto key = ResolveKey();
        if (!key.ok()) return key.error();
        int lo = index, hi = index + length - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            TableKey k = (*key).get(records[static_cast<size_t>(mid)]);
            if (k.kind() != value.kind()) {
                TableError e{TableError::Kind::InvalidOperation, "", "Comparing threw an exception.",
                             std::string("Object must be of type ") + TableKey::KindName(k.kind()) + "."};
                return e;
            }
            int c = k.Compare(value);
            if (c == 0) return mid;
            if (c > 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        return ~lo;
    }

    // Position of the first record with an equal key in [index, index + length), or -1.
    TableResult<int> NormalSearch(int index, int length, const TableKey& value) const {
        if (auto bad = CheckRange(index, length)) return *bad;
        auto key = ResolveKey();
        if (!key.ok()) return key.error();
        for (int i = index; i < index + length; ++i)
            if ((*key).get(records[static_cast<size_t>(i)]) == value) return i;
        return -1;
    }

    // Does primaryKeyName name an ordered field of the record? nullopt when it does, else why not.
    std::optional<std::string> CheckKey() const {
        auto key = ResolveKey();
        if (key.ok()) return std::nullopt;
        return key.error().What();
    }

    int Count() const { return static_cast<int>(records.size()); }
    const TRecord* At(int row) const {
        return row >= 0 && row < Count() ? &records[static_cast<size_t>(row)] : nullptr;
    }

    // Reads a table from its JSON document; `file` names it in the error.
    std::optional<std::string> ReadJson(const sky::Json& doc, const std::string& file) {
        if (!doc.is_object()) return file + ": expected an object with \"records\"";
        if (auto it = doc.find("primaryKeyName"); it != doc.end()) {
            if (!it->is_string())
                return file + ": key \"primaryKeyName\": expected a string, got " + it->dump();
            primaryKeyName = it->get<std::string>();
        }
        auto it = doc.find("records");
        if (it == doc.end()) return file + ": key \"records\": missing";
        if (!it->is_array()) return file + ": key \"records\": expected an array";
        records.clear();
        records.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const sky::Json& row = (*it)[i];
            std::string prefix = "records[" + std::to_string(i) + "].";
            if (!row.is_object())
                return file + ": key \"records[" + std::to_string(i) + "]\": expected an object";
            TRecord rec{};
            RecordReader reader(row, file, prefix);
            ReadRecordFields(reader, rec);
            if (!reader.ok()) return reader.error();
            records.push_back(std::move(rec));
        }
        keyField_.reset();
        return std::nullopt;
    }

    // Loads the table asset at assetPath ("DataTable/ConfigAI") as a table of type T.
    template <class T> static sky::Result<std::shared_ptr<T>> LoadAs(const std::string& assetPath) {
        auto doc = sky::Assets::LoadJson(assetPath);
        if (!doc.ok()) return sky::Result<std::shared_ptr<T>>::Fail(doc.error());
        auto table = std::make_shared<T>();
        if (auto err = table->ReadJson(*doc.value(), sky::Assets::PathFor(assetPath, ".json")))
            return sky::Result<std::shared_ptr<T>>::Fail(*err);
        return table;
    }

private:
    std::optional<TableError> CheckRange(int index, int length) const {
        if (records.empty())
            return TableError{TableError::Kind::ArgumentNull, "array", "Value cannot be null.", ""};
        if (index < 0)
            return TableError{TableError::Kind::ArgumentOutOfRange, "index",
                              "index is less than the lower bound of array.", ""};
        if (length < 0)
            return TableError{TableError::Kind::ArgumentOutOfRange, "length", "Value has to be >= 0.", ""};
        if (Count() - length < index)
            return TableError{TableError::Kind::Argument, "",
                              "index and length do not specify a valid range in array.", ""};
        return std::nullopt;
    }

    // The key field, found by primaryKeyName on first use and kept.
    TableResult<RecordKeyField<TRecord>> ResolveKey() const {
        if (!keyField_ || keyField_->name != primaryKeyName) {
            auto f = ResolveRecordKey(static_cast<const TRecord*>(nullptr), primaryKeyName);
            if (!f)
                return TableError{
                    TableError::Kind::Type, "",
                    std::string(TypeName<TRecord>()) + " has no field \"" + primaryKeyName + "\"", ""};
            keyField_ = std::move(f);
        }
        if (!keyField_->ordered)
            return TableError{TableError::Kind::Type, "",
                              "key field \"" + primaryKeyName + "\" of " + std::string(TypeName<TRecord>()) +
                                  " has no ordering",
                              ""};
        return *keyField_;
    }

    mutable std::optional<RecordKeyField<TRecord>> keyField_; // primaryKeyInfo
};
