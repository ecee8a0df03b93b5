#pragma once

#include "features/reader/opening/EbooksCommand.h"
#include "net/Result.h"
#include "records/AnnotaionModel.h"
#include "records/EbookModel.h"
#include "records/EbookPageModel.h"

#include <QFuture>
#include <QList>

namespace pagora::reader {

// The reader's e-book calls. Unlike most repositories these keep a connection failure apart
// from other failures, so the reader can tell "offline" from "refused".
class EbookRepository
{
public:
    virtual ~EbookRepository() = default;

    virtual QFuture<net::Result<records::EbookModelPtr>> getEBook(const EbooksCommand &command) = 0;
    virtual QFuture<net::Result<records::EbookPageModelPtr>> getEbookPages(const EbooksCommand &command) = 0;
    virtual QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const EbooksCommand &command) = 0;
    virtual QFuture<net::Result<records::AnnotaionModel>> addAnnotation(const EbooksCommand &command) = 0;
    virtual QFuture<net::Result<net::Unit>> updateAnnotation(const EbooksCommand &command) = 0;
};

} // namespace pagora::reader
