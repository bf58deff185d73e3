#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace tarnwick::host {

/// Statement text. Only a constant converts to it, so nothing that a client sends can become SQL.
struct Sql {
    consteval Sql(const char* text) : Text(text) {}

    const char* Text;
};

/// One SQLite file, for one thread at a time. Each statement is prepared once. Failures throw.
class Database {
public:
    using Parameters = std::initializer_list<std::variant<std::int64_t, std::string_view>>;

    /// Valid only inside the call that receives it.
    class Row {
    public:
        explicit Row(SQLite::Statement& statement) : _statement(statement) {}

        int Int(int column) const;
        std::int64_t Int64(int column) const;
        /// Empty for NULL.
        std::string Text(int column) const;

    private:
        SQLite::Statement& _statement;
    };

    /// Opens or creates the file and runs the migrations that it has not had yet, all or none.
    Database(const std::filesystem::path& file, std::span<const Sql> migrations);
    ~Database();

    /// What `work` stores is on disk when this returns, or is undone when it throws.
    void Transaction(const std::function<void()>& work);
    /// A part of a transaction that is undone alone when it throws.
    void Savepoint(const std::function<void()>& work);

    /// Returns the number of rows that the statement changed.
    int Run(Sql sql, Parameters parameters = {});

    template <class Read>
    auto All(Sql sql, Parameters parameters, Read read) {
        std::vector<std::invoke_result_t<Read, const Row&>> rows;
        forEach(sql, parameters, [&](const Row& row) { rows.push_back(read(row)); });
        return rows;
    }

    /// For a query that finds at most one row.
    template <class Read>
    auto One(Sql sql, Parameters parameters, Read read) {
        std::optional<std::invoke_result_t<Read, const Row&>> found;
        forEach(sql, parameters, [&](const Row& row) { found = read(row); });
        return found;
    }

    int Count(Sql sql, Parameters parameters);

private:
    void migrate(std::span<const Sql> migrations);
    void forEach(Sql sql, Parameters parameters, const std::function<void(const Row&)>& visit);
    bool isInTransaction() const;

    std::unique_ptr<SQLite::Database> _connection;
    std::unordered_map<const char*, std::unique_ptr<SQLite::Statement>> _statements;
};

}  // namespace tarnwick::host
