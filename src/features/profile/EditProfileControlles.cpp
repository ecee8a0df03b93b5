/*
 * Drives the profile editor from loading to saving. showProfile() copies the signed-in profile
 * into m_userInfo, which backs the read-only texts, and into m_command, which holds the edit
 * buffers; the setters and choose() change only m_command. save() validates and sends that
 * command, then stores the answer and has the signed-in profile refreshed. uploadPicture() runs
 * apart from save(), with its own loading flag. Both finish asynchronously and hold the controller
 * through a QPointer, because the screen may close before the answer comes.
 */
#include "features/profile/EditProfileControlles.h"

#include "core/LastingContext.h"
#include "features/profile/AutoCompleteCity.h"
#include "features/profile/AutoCompleteDegree.h"
#include "features/profile/AutoCompleteField.h"
#include "features/profile/AutoCompleteUnivercity.h"
#include "features/profile/LookupRepositoryImp.h"
#include "features/profile/PicturePreparation.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "features/profile/ProfileTabController.h"
#include "shell/AuthController.h"
#include "shell/ServiceRegistry.h"
#include "shell/Tools.h"
#include "shell/Translate.h"
#include "storage/SettingsStore.h"

#include <QPointer>
#include <QRegularExpression>

namespace pagora::profile {

namespace {

const QColor kRed(0xF4, 0x43, 0x36);

QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A missing or null entry becomes an empty object, so title and token are both empty and the
// choice goes back as null when saved unchanged.
LookupChoice choiceIn(const QJsonObject &user, const char *key)
{
    const QJsonObject entry = user.value(QLatin1String(key)).toObject();
    return {textOf(entry, "title"), textOf(entry, "token")};
}

// Gives showDialog() a list in each case: a list entry keeps its items, a single text becomes a
// list of one, and an unknown key gives an empty list.
QStringList translated(const QString &key)
{
    const std::optional<QVariant> entry = shell::Translate::instance()->trans(key);
    if (!entry)
        return {};
    return entry->typeId() == QMetaType::QVariantList || entry->typeId() == QMetaType::QStringList
               ? entry->toStringList()
               : QStringList{entry->toString()};
}

} // namespace

// Members are initialised in their declaration order, so m_lookups must stay declared before the
// pickers, which take it here. The four pickers share that one repository and are children of this
// object, which deletes them.
EditProfileControlles::EditProfileControlles(std::shared_ptr<ProfileRepositoryImp> repository,
                                             std::shared_ptr<LookupRepositoryImp> lookups, QObject *parent)
    : BaseController(parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<ProfileRepositoryImp>())
    , m_lookups(lookups ? std::move(lookups) : std::make_shared<LookupRepositoryImp>())
    , m_city(new AutoCompleteCity(m_lookups, this))
    , m_degree(new AutoCompleteDegree(m_lookups, this))
    , m_studyField(new AutoCompleteField(m_lookups, this))
    , m_university(new AutoCompleteUnivercity(m_lookups, this))
{
}

EditProfileControlles::~EditProfileControlles() = default;

AutoCompleteProvider *EditProfileControlles::cityOptions() const { return m_city; }
AutoCompleteProvider *EditProfileControlles::degreeOptions() const { return m_degree; }
AutoCompleteProvider *EditProfileControlles::studyFieldOptions() const { return m_studyField; }
AutoCompleteProvider *EditProfileControlles::universityOptions() const { return m_university; }

void EditProfileControlles::showProfile()
{
    auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
    // Without a signed-in profile only the screen state changes; the buffers and m_userInfo keep
    // what they had.
    if (!auth || auth->profileJson().isEmpty()) {
        setScreenState(Error);
        return;
    }
    m_userInfo = auth->profileJson();
    const QJsonObject user = m_userInfo.value(QLatin1String("user")).toObject();
    m_command.firstName = textOf(user, "firstname");
    m_command.lastName = textOf(user, "lastname");
    m_command.email = textOf(m_userInfo, "email");
    m_command.postalCode = textOf(m_userInfo, "postal_code");
    m_command.address = textOf(m_userInfo, "address");
    m_command.city = choiceIn(user, "city");
    m_command.degree = choiceIn(user, "degree");
    m_command.studyField = choiceIn(user, "study_field");
    m_command.university = choiceIn(user, "university");
    emit userInfoChanged();
    emit buffersChanged();
    // The flag starts as true, so the first successful load emits pictureChanged here, and that
    // signal is also the one that makes imagePath be read again.
    setPictureLoading(false);
    setScreenState(Ready);
}

void EditProfileControlles::openOnTab(const QVariant &index)
{
    bool ok = false;
    const int tab = index.toInt(&ok);
    // An absent or non-numeric argument fails the conversion and opens tab 0, as does 5; the text
    // "2" converts and opens tab 2.
    setCurrentTab(ok && tab >= 0 && tab < 3 ? tab : 0);
}

void EditProfileControlles::setCurrentTab(int tab)
{
    // An index outside 0 to 2 is ignored and the current tab stays, unlike openOnTab(), which
    // falls back to the first one.
    if (tab < 0 || tab > 2 || m_currentTab == tab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}

void EditProfileControlles::setScreenState(ScreenState state)
{
    if (m_screenState == state)
        return;
    m_screenState = state;
    emit screenStateChanged();
}

void EditProfileControlles::setPictureLoading(bool loading)
{
    if (m_pictureLoading == loading)
        return;
    m_pictureLoading = loading;
    emit pictureChanged();
}

QString EditProfileControlles::imagePath() const
{
    return textOf(m_userInfo, "image");
}

QString EditProfileControlles::userTitle() const
{
    return textOf(m_userInfo, "title");
}

QString EditProfileControlles::phoneText() const
{
    const QString phone = textOf(m_userInfo, "phone");
    // A stored "989121234567" loses "98" and is shown as "09121234567".
    return phone.isEmpty() ? QString() : QStringLiteral("0") + phone.mid(2);
}

// Generates one setter per text buffer. Setting an equal text returns early, so a two-way binding
// does not keep signalling. All the buffers share one signal, so a change to one makes bindings on
// the others read their values again too.
#define PAGORA_BUFFER_SETTER(Setter, member)                                                                           \
    void EditProfileControlles::Setter(const QString &text)                                                            \
    {                                                                                                                  \
        if (m_command.member == text)                                                                                  \
            return;                                                                                                    \
        m_command.member = text;                                                                                       \
        emit buffersChanged();                                                                                         \
    }
PAGORA_BUFFER_SETTER(setFirstName, firstName)
PAGORA_BUFFER_SETTER(setLastName, lastName)
PAGORA_BUFFER_SETTER(setEmail, email)
PAGORA_BUFFER_SETTER(setPostalCode, postalCode)
PAGORA_BUFFER_SETTER(setAddress, address)
#undef PAGORA_BUFFER_SETTER

LookupChoice &EditProfileControlles::choiceOf(Picker picker)
{
    switch (picker) {
    case City: return m_command.city;
    case Degree: return m_command.degree;
    case StudyField: return m_command.studyField;
    case University: return m_command.university;
    }
    // Reached only with a value outside the enum; the function has to return a reference to some
    // existing choice.
    return m_command.city;
}

void EditProfileControlles::choose(Picker picker, const QString &name, const QString &value)
{
    // Title and token are replaced together, so the name on screen cannot stay paired with another
    // entry's token.
    choiceOf(picker) = {name, value};
    emit buffersChanged();
}

void EditProfileControlles::clearChoice(Picker picker)
{
    choiceOf(picker) = {};
    emit buffersChanged();
}

void EditProfileControlles::showError(const QString &text)
{
    shell::Tools::showDialog(QStringList{text}, kRed);
}

bool EditProfileControlles::validate()
{
    // Empty text does not convert to a number, so a profile without a postal code passes this
    // check.
    bool isNumber = false;
    const qlonglong postal = m_command.postalCode.toLongLong(&isNumber);
    // The code is read as a number, so a leading 0 is lost and "0123456789" counts 9 digits.
    if (isNumber && QString::number(postal).size() < 10) {
        showError(QStringLiteral("کد پستی کمتر از ۱۰ رقم وارد شده است"));
        return false;
    }
    static const QRegularExpression emailPattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    // The email is optional: an empty one skips the pattern. It is checked only after the postal
    // code has passed, so one call shows at most one message.
    if (!m_command.email.isEmpty() && !emailPattern.match(m_command.email).hasMatch()) {
        showError(QStringLiteral("ایمیل وارد شده معتبر نمی باشد"));
        return false;
    }
    return true;
}

QFuture<bool> EditProfileControlles::save()
{
    // A second save during a running one finishes with false and no message; the loading test
    // comes first so that validate() does not open a dialog then.
    if (isLoading() || !validate())
        return QtFuture::makeReadyFuture(false);
    setIsLoading(true);
    QPointer<EditProfileControlles> self(this);
    // The continuation returns a future itself, since success still has to wait for the profile
    // refresh; unwrap() below flattens the two into one QFuture<bool>.
    return m_repository->editProfile(m_command)
        .then(core::lastingContext(),
              [self](const net::Result<QJsonObject> &result) -> QFuture<bool> {
                  if (!result.isOk()) {
                      // A connection failure has its own text; other kinds share the general one.
                      // The buffers are left alone, so the user can try again with the same input.
                      const bool unreachable = result.failure().kind() == net::Failure::Kind::Connection;
                      shell::Tools::showDialog(translated(unreachable ? QStringLiteral("ErrorProgressCatch")
                                                                      : QStringLiteral("ErrorProgress")));
                      if (self)
                          self->setIsLoading(false);
                      return QtFuture::makeReadyFuture(false);
                  }
                  const QJsonObject answer = result.value();
                  if (self) {
                      // Only the read-only data is replaced. m_command is not reloaded, so text
                      // typed while the save was running stays in the fields.
                      self->m_userInfo = answer;
                      emit self->userInfoChanged();
                  }
                  // This and the refresh below do not depend on self, so the stored profile is
                  // updated even when the editor was closed meanwhile.
                  storage::SettingsStore::instance()->setValue(QStringLiteral("UserInfo"), answer.toVariantMap());
                  auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
                  QFuture<bool> refreshed = auth ? auth->getProfile() : QtFuture::makeReadyFuture(false);
                  // The refresh result is ignored because the service has already taken the
                  // update: save() gives true even if the refresh fails or no AuthController is
                  // registered. The loading flag stays set until the refresh ends, which holds
                  // back another save.
                  return refreshed.then(core::lastingContext(), [self](bool) {
                      shell::Tools::showDialog(translated(QStringLiteral("SuccessProgress")));
                      if (self)
                          self->setIsLoading(false);
                      return true;
                  });
              })
        .unwrap();
}

QFuture<bool> EditProfileControlles::uploadPicture(const QUrl &file)
{
    // Allows one upload at a time, and none before the profile has loaded, because the new image
    // path is written into m_userInfo.
    if (m_pictureLoading || m_screenState != Ready)
        return QtFuture::makeReadyFuture(false);
    // Choosing nothing changes nothing.
    if (file.isEmpty() || !file.isLocalFile())
        return QtFuture::makeReadyFuture(false);
    setPictureLoading(true);
    QPointer<EditProfileControlles> self(this);
    // The continuation keeps its own share of the repository, so a picture still being prepared
    // can be uploaded after the controller is gone.
    std::shared_ptr<ProfileRepositoryImp> repository = m_repository;
    return PicturePreparation::prepare(file.toLocalFile())
        .then(core::lastingContext(),
              [self, repository, file](const PicturePreparation::Result &picture) -> QFuture<bool> {
                  // A preparation error ends the chain before any request is made; its text is
                  // shown even if the editor has closed.
                  if (!picture.error.isEmpty()) {
                      showError(picture.error);
                      if (self)
                          self->setPictureLoading(false);
                      return QtFuture::makeReadyFuture(false);
                  }
                  return repository->editProfilePic(picture.fileName, picture.jpeg, QStringLiteral("image/jpeg"))
                      .then(core::lastingContext(), [self, file](const net::Result<QJsonObject> &result) {
                          // With the editor gone, the caller still learns the outcome, but no
                          // message is shown and the profile tab is not updated from here.
                          if (!self)
                              return result.isOk();
                          if (result.isOk()) {
                              const QString image = textOf(result.value(), "image");
                              // Only the "image" key is changed, so the rest of the loaded profile
                              // stays. The picked file is remembered only after success, which
                              // keeps the old picture showing when an upload fails.
                              self->m_userInfo.insert(QStringLiteral("image"), image);
                              self->m_pickedPicture = file;
                              if (auto *tab = shell::ServiceRegistry::instance()->find<ProfileTabController>())
                                  tab->setImagePath(image);
                              emit self->userInfoChanged();
                          } else {
                              showError(QStringLiteral("بارگذاری تصویر انجام نشد"));
                          }
                          self->setPictureLoading(false);
                          emit self->pictureChanged();
                          return result.isOk();
                      });
              })
        .unwrap();
}

void EditProfileControlles::imgFromCamera()
{
    shell::Tools::showDialog(QStringList{QStringLiteral("دوربینی در دسترس نیست")});
}

} // namespace pagora::profile
