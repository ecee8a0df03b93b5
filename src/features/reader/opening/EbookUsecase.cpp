/*
 * Passes each reader request to the repository chosen at construction and hands back that
 * repository's future untouched, so results and failures reach the caller as the repository made
 * them.
 */
#include "features/reader/opening/EbookUsecase.h"

#include "features/reader/opening/EbookRepositoryImp.h"

namespace pagora::reader {

// A null pointer, which is also the default argument, selects EbookRepositoryImp. So m_repository
// is set from here on, and the calls below use it without a check.
EbookUsecase::EbookUsecase(std::shared_ptr<EbookRepository> repository)
    : m_repository(repository ? std::move(repository) : std::make_shared<EbookRepositoryImp>())
{
}

QFuture<net::Result<records::EbookModelPtr>> EbookUsecase::getEBook(const EbooksCommand &command)
{
    return m_repository->getEBook(command);
}

QFuture<net::Result<records::EbookPageModelPtr>> EbookUsecase::getEbookPages(const EbooksCommand &command)
{
    return m_repository->getEbookPages(command);
}

QFuture<net::Result<QList<records::AnnotaionModel>>> EbookUsecase::getAllAnnotation(const EbooksCommand &command)
{
    return m_repository->getAllAnnotation(command);
}

QFuture<net::Result<records::AnnotaionModel>> EbookUsecase::addAnnotation(const EbooksCommand &command)
{
    return m_repository->addAnnotation(command);
}

QFuture<net::Result<net::Unit>> EbookUsecase::updateAnnotation(const EbooksCommand &command)
{
    return m_repository->updateAnnotation(command);
}

} // namespace pagora::reader
