/*
 * Wraps one SQLite connection so that callers deal in constant SQL, typed rows and exceptions.
 * Opening sets the connection up and brings the layout up to date. After that, queries and changes
 * pass through forEach, which prepares, binds, steps and resets a cached statement. Transaction
 * makes a group of them all or nothing, and Savepoint does the same for a part within it.
 */
#include "host/store/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"

namespace tarnwick::host {
namespace {

// How long SQLite waits for another connection's lock before a statement fails.
constexpr int kBusyTimeoutMilliseconds = 2000;

}  // namespace

int Database::Row::Int(int column) const {
    return _statement.getColumn(column).getInt();
}

std::int64_t Database::Row::Int64(int column) const {
    return _statement.getColumn(column).getInt64();
}

std::string Database::Row::Text(int column) const {
    return _statement.getColumn(column).getString();
}

Database::Database(const std::filesystem::path& file, std::span<const Sql> migrations) {
    try {
        _connection = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                         kBusyTimeoutMilliseconds);
        // Foreign keys are off by default in SQLite and cannot be switched on inside a
        // transaction, so this comes before the migrations. FULL syncs the log at each commit. A
        // negative cache size is in KiB, here 16 MiB.
        _connection->exec(
            "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; "
            "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -16384");
        migrate(migrations);
    } catch (const std::exception& error) {
        throw Error("Cannot open {}: {}", file.string(), error.what());
    }
}

// Defined here because the header only declares the SQLite types, which the unique pointers need
// complete. The statements are destroyed before their connection.
Database::~Database() = default;

void Database::migrate(std::span<const Sql> migrations) {
    Transaction([&] {
        // The file's version is the number of migrations it has had. A new file says 0 and gets
        // them all; one at 1 of 2 gets only the second. The write lock is already held, so two
        // processes cannot both migrate.
        const auto version = static_cast<std::size_t>(Count("PRAGMA user_version", {}));
        if (version > migrations.size()) throw Error("a newer version of the host has written it");
        // One entry holds many statements, and a prepared statement would run just the first.
        for (const Sql& migration : migrations.subspan(version)) _connection->exec(migration.Text);
        _connection->exec(fmt::format("PRAGMA user_version = {}", migrations.size()));
    });
}

/// After some failures, a full disk among them, SQLite has already undone the whole transaction.
bool Database::isInTransaction() const {
    return sqlite3_get_autocommit(_connection->getHandle()) == 0;
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens before any
// work is done. Transactions do not nest: a second BEGIN fails.
void Database::Transaction(const std::function<void()>& work) {
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // A ROLLBACK without a transaction would throw and hide the first error.
        if (isInTransaction()) Run("ROLLBACK");
        throw;
    }
}

void Database::Savepoint(const std::function<void()>& work) {
    // Outside a transaction, SAVEPOINT would begin one of its own and RELEASE would commit it.
    if (!isInTransaction()) throw Error("The transaction has been undone");
    Run("SAVEPOINT part");
    try {
        work();
    } catch (...) {
        if (isInTransaction()) {
            Run("ROLLBACK TO part");
            // ROLLBACK TO undoes the changes but leaves the savepoint open.
            Run("RELEASE part");
        }
        throw;
    }
    Run("RELEASE part");
}

// The count is that of the latest INSERT, UPDATE or DELETE, so it means nothing after a BEGIN or a
// query. Rows deleted by a cascade are not in it.
int Database::Run(Sql sql, Parameters parameters) {
    forEach(sql, parameters, [](const Row&) {});
    return sqlite3_changes(_connection->getHandle());
}

// Reads the first column, and 0 when there is no row, so a "SELECT 1" serves as a test of
// existence.
int Database::Count(Sql sql, Parameters parameters) {
    return One(sql, parameters, [](const Row& row) { return row.Int(0); }).value_or(0);
}

void Database::forEach(Sql sql, Parameters parameters, const std::function<void(const Row&)>& visit) {
    // The key is the address of the text, not its content, which works because Sql holds
    // constants.
    auto& statement = _statements[sql.Text];
    if (!statement) statement = std::make_unique<SQLite::Statement>(*_connection, sql.Text);
    // Resets after an exception too, as a statement left halfway cannot be bound again. For the
    // same reason `visit` must not run the statement that it is being called from.
    const ScopeGuard reset([&] { statement->tryReset(); });
    int index = 0;
    for (const auto& parameter : parameters) {
        if (const auto* text = std::get_if<std::string_view>(&parameter)) {
            statement->bind(++index, std::string(*text));
        } else {
            statement->bind(++index, std::get<std::int64_t>(parameter));
        }
    }
    while (statement->executeStep()) visit(Row(*statement));
}

}  // namespace tarnwick::host
