/*
 * Declares the repository whose five overrides each take a reader command and answer with a future
 * of a typed result. The static functions do no I/O by their signature: they take an answer that
 * is already in, either a response or a failure, and map it to the result type of one of those
 * calls. updateAnnotation yields only net::Unit and has no mapping declared beside the others.
 */
#pragma once

#include "features/reader/opening/EbookRepository.h"
#include "net/ApiResponse.h"

namespace pagora::reader {

class EbookRepositoryImp : public EbookRepository
{
public:
    QFuture<net::Result<records::EbookModelPtr>> getEBook(const EbooksCommand &command) override;
    QFuture<net::Result<records::EbookPageModelPtr>> getEbookPages(const EbooksCommand &command) override;
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const EbooksCommand &command) override;
    QFuture<net::Result<records::AnnotaionModel>> addAnnotation(const EbooksCommand &command) override;
    QFuture<net::Result<net::Unit>> updateAnnotation(const EbooksCommand &command) override;

    // The failure mapping, kept apart from the transport so it can be tested on its own.
    static net::Result<records::EbookModelPtr> toEbook(const net::Result<net::ApiResponse> &answer);
    static net::Result<records::EbookPageModelPtr> toPage(const net::Result<net::ApiResponse> &answer);
    static net::Result<QList<records::AnnotaionModel>> toAnnotations(const net::Result<net::ApiResponse> &answer);
    static net::Result<records::AnnotaionModel> toAnnotation(const net::Result<net::ApiResponse> &answer);
};

} // namespace pagora::reader
