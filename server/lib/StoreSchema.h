#pragma once

namespace pagora::store {

class Database;

// The tables of the service. Created once, when the database is new.
class StoreSchema
{
public:
    static bool create(Database &db);
    static constexpr int version = 3;
};

} // namespace pagora::store
