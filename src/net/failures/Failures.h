#pragma once

// Every failure class of the request layer in one include.
#include "net/failures/ConnectionFailure.h"
#include "net/failures/FetchDataException.h"
#include "net/failures/ForbiddenException.h"
#include "net/failures/InternalServerError.h"
#include "net/failures/NotFoundException.h"
#include "net/failures/PaymentRequiredException.h"
#include "net/failures/ServerFailure.h"
#include "net/failures/ServiceUnavailableException.h"
#include "net/failures/UnAuthorizedException.h"
#include "net/failures/UnprocessableContent.h"
