#pragma once

#include "records/EbookElementV2Model.h"
#include "records/EbookImageModel.h"
#include "records/EbookInfoModel.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace pagora::records {

class EbookPageModel;
using EbookPageModelPtr = std::shared_ptr<EbookPageModel>;

// One page of an e-book. Mutable (the reader replaces `paragraphs` with the page's computed lines),
// shared through EbookPageModelPtr and compared by identity.
//
// `elements_v2` is empty when the JSON has none. `paragraphs` is a free-form value (see FreeValue):
// as it arrives from the service, or the layout's lines (maps holding WordModelPtr values).
class EbookPageModel
{
public:
    std::optional<QString> token;
    std::optional<qint64> index;
    std::optional<EbookImageModel> image;
    std::optional<EbookInfoModel> info;
    QList<EbookElementV2Model> elements_v2;
    QVariant paragraphs;

    static EbookPageModelPtr fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookPageModelPtr)
