#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One prepared statement with bound parameters, finalized on destruction.
// A failed prepare or bind is reported by the next Step().
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value);
    void Bind(int index, const QString& text);
    void BindBlob(int index, const QByteArray& data);

    // SQLITE_ROW, SQLITE_DONE or the error code.
    int Step();
    // Whether the SQL compiled; a statement that did not is never reused.
    bool Prepared() const { return stmt_ != nullptr; }
    // Makes the statement ready to bind and run again: ends its run (and so
    // any read it holds open) and clears the bindings and any bind failure.
    void Reset();

    std::int64_t ColumnInt(int column) const;
    QString ColumnText(int column) const;
    QByteArray ColumnBlob(int column) const;

private:
    void NoteBind(int rc);

    sqlite3_stmt* stmt_ = nullptr;
    int error_ = 0; // SQLITE_OK, or the first prepare or bind failure
};

// One use of a statement that is kept for reuse: the statement, reset when
// the scope ends.
class ResetWhenDone {
public:
    explicit ResetWhenDone(Statement& statement) : statement_(statement) {}
    ~ResetWhenDone() { statement_.Reset(); }
    ResetWhenDone(const ResetWhenDone&) = delete;
    ResetWhenDone& operator=(const ResetWhenDone&) = delete;

    Statement* operator->() const { return &statement_; }

private:
    Statement& statement_;
};

// UTF-8 to text that keeps a leading U+FEFF (QString::fromUtf8 drops it).
QString TextFromUtf8(QByteArrayView utf8);

// Runs SQL that takes no parameters and whose rows are not needed.
int ExecSql(sqlite3* db, const char* sql);

// Runs a query of one row and one column, e.g. "PRAGMA user_version".
// Returns the result code of the query (SQLITE_OK when a row was read).
int QueryInt(sqlite3* db, const char* sql, std::int64_t& value);

} // namespace store
