/*
 * Declares the single entry point through which the reader asks for books, pages and annotations,
 * with the source behind it replaceable at construction.
 */
#pragma once

#include "features/reader/opening/EbookRepository.h"

#include <memory>

namespace pagora::reader {

// Forwards each call to the repository unchanged.
class EbookUsecase
{
public:
    // Passing a repository puts it in place of the default one, for example a substitute in a
    // test.
    explicit EbookUsecase(std::shared_ptr<EbookRepository> repository = {});

    QFuture<net::Result<records::EbookModelPtr>> getEBook(const EbooksCommand &command);
    QFuture<net::Result<records::EbookPageModelPtr>> getEbookPages(const EbooksCommand &command);
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const EbooksCommand &command);
    QFuture<net::Result<records::AnnotaionModel>> addAnnotation(const EbooksCommand &command);
    QFuture<net::Result<net::Unit>> updateAnnotation(const EbooksCommand &command);

private:
    std::shared_ptr<EbookRepository> m_repository;
};

} // namespace pagora::reader
