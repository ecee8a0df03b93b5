#pragma once

#include "features/reader/opening/EbookApiType.h"
#include "features/reader/opening/EbooksCommand.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::reader {

// Endpoint descriptions of the e-book document, its pages and its annotations.
class EbookApi : public net::APIRequestRepresentable
{
public:
    EbookApi(EbookApiType type, EbooksCommand command);

    QString url() const override;
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

    EbookApiType type() const { return m_type; }

private:
    EbookApiType m_type;
    EbooksCommand m_command;
};

} // namespace pagora::reader
