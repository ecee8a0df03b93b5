/*
 * Holds the SQL that lays out the service's SQLite database and sends it as one script. Rows have
 * an integer id for joins, and many tables add a unique token that stands for the row outside the
 * database. A table that already exists is left as it is, so a changed column reaches an old file
 * only when StoreSchema::version is raised: StoreServer::prepare compares that number with the one
 * stored in meta and deletes the file when they differ.
 */
#include "lib/StoreSchema.h"

#include "lib/Database.h"

namespace pagora::store {

// The result of the script call is passed on unchanged. A second run on the same database alters
// nothing, because IF NOT EXISTS skips the tables already there.
bool StoreSchema::create(Database &db)
{
    // Time columns come in two kinds: library.expire_at and sessions.created_at are integers,
    // users.created_at and carts.payed_at are text, so check the column before writing to it.
    // SQLite acts on REFERENCES and ON DELETE CASCADE only on a connection that has foreign keys
    // switched on. UNIQUE accepts several NULLs, so carts without a ref_id can coexist. The
    // two-column key of bookmarks allows one row per user and book. users.inviter_id holds JSON
    // text, which UserJson::inviterId parses.
    return db.script(QStringLiteral(R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS cities (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT);
CREATE TABLE IF NOT EXISTS degrees (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT);
CREATE TABLE IF NOT EXISTS universities (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT, approved INTEGER);
CREATE TABLE IF NOT EXISTS study_fields (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT,
  books_count INTEGER, created_at TEXT, updated_at TEXT);
CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, token TEXT UNIQUE, phone TEXT UNIQUE,
  title TEXT, firstname TEXT, lastname TEXT, email TEXT, address TEXT, postal_code TEXT,
  image TEXT, gender TEXT, city_id INTEGER, degree_id INTEGER, study_field_id INTEGER,
  university_id INTEGER, invite_code TEXT, inviter_id TEXT, json_flags INTEGER DEFAULT 0, password_salt BLOB, password_hash BLOB,
  created_at TEXT, updated_at TEXT, change_password_at TEXT);
CREATE TABLE IF NOT EXISTS sessions (token_hash BLOB PRIMARY KEY, user_id INTEGER NOT NULL
  REFERENCES users(id) ON DELETE CASCADE, created_at INTEGER);
CREATE TABLE IF NOT EXISTS otps (tracking_code TEXT PRIMARY KEY, phone TEXT, code_hash BLOB,
  expires_at INTEGER, attempts INTEGER DEFAULT 0, used INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS devices (id INTEGER PRIMARY KEY, mac_id TEXT UNIQUE, type TEXT,
  screen TEXT, app_version TEXT, model TEXT, created_at TEXT, updated_at TEXT);
CREATE TABLE IF NOT EXISTS publishers (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT, slug TEXT);
CREATE TABLE IF NOT EXISTS authors (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT,
  firstname TEXT, lastname TEXT);
CREATE TABLE IF NOT EXISTS books (id INTEGER PRIMARY KEY, token TEXT UNIQUE, title TEXT,
  subtitle TEXT, subject TEXT, pages INTEGER, version TEXT, publisher_id INTEGER REFERENCES publishers(id),
  year INTEGER, description TEXT, isbn TEXT, price INTEGER, ebook_price INTEGER, rent_3_price INTEGER,
  rent_6_price INTEGER, rent_12_price INTEGER, print_price INTEGER, rent_1_week_price INTEGER,
  print_book INTEGER, edition INTEGER, toc TEXT, extra TEXT, created_at TEXT, updated_at TEXT);
CREATE TABLE IF NOT EXISTS book_authors (book_id INTEGER REFERENCES books(id), author_id INTEGER
  REFERENCES authors(id), role TEXT, position INTEGER, created_at TEXT);
CREATE TABLE IF NOT EXISTS library (id INTEGER PRIMARY KEY, token TEXT UNIQUE, user_id INTEGER
  REFERENCES users(id), book_id INTEGER REFERENCES books(id), expire_at INTEGER,
  last_read_page_index INTEGER DEFAULT 0, created_at INTEGER, updated_at INTEGER);
CREATE TABLE IF NOT EXISTS annotations (id INTEGER PRIMARY KEY, token TEXT UNIQUE, user_id INTEGER,
  book_id INTEGER, page_index INTEGER, type TEXT, color TEXT, text TEXT, properties TEXT,
  created_at TEXT, updated_at TEXT);
CREATE TABLE IF NOT EXISTS bookmarks (user_id INTEGER, book_id INTEGER, created_at INTEGER,
  PRIMARY KEY (user_id, book_id));
CREATE TABLE IF NOT EXISTS coupons (code TEXT PRIMARY KEY, percent INTEGER, expires_at INTEGER);
CREATE TABLE IF NOT EXISTS carts (id INTEGER PRIMARY KEY, token TEXT UNIQUE, user_id INTEGER,
  state TEXT, coupon_code TEXT, ref_id TEXT UNIQUE, total INTEGER DEFAULT 0, total_off INTEGER DEFAULT 0,
  created_at TEXT, updated_at TEXT, payed_at TEXT);
CREATE TABLE IF NOT EXISTS cart_orders (id INTEGER PRIMARY KEY, token TEXT UNIQUE, cart_id INTEGER
  REFERENCES carts(id) ON DELETE CASCADE, book_id INTEGER, type TEXT, price INTEGER,
  state TEXT, tracking_code TEXT, created_at TEXT, updated_at TEXT);
)SQL"));
}

} // namespace pagora::store
