/* A shared library that test games load: functions of real and string
 * arguments and results, a counter that shows whether a call reached the
 * library, an initialiser and a finaliser that say when they run, and a
 * worker thread that raises asynchronous events through the entry points
 * the runner hands to RegisterCallbacks, and the current folder as the
 * library was loaded and as it is when asked. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int s_touches;
static int s_inits;
static char s_text[256];

static char s_loadFolder[4096];

__attribute__((constructor)) static void RecordLoadFolder(void)
{
    if (!getcwd(s_loadFolder, sizeof s_loadFolder)) strcpy(s_loadFolder, "(unknown)");
}

const char* tl_load_folder(void)
{
    return s_loadFolder;
}

const char* tl_folder_now(void)
{
    if (!getcwd(s_text, sizeof s_text)) strcpy(s_text, "(unknown)");
    return s_text;
}

double tl_add4(double a, double b, double c, double d)
{
    return a + b + c + d;
}

/* Each argument weighted by its position, so a swapped pair shows. */
double tl_weighted5(double a, double b, double c, double d, double e)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e;
}

double tl_weighted16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                     double a9, double a10, double a11, double a12, double a13, double a14, double a15,
                     double a16)
{
    const double v[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    double sum = 0;
    for (int i = 0; i < 16; ++i) sum += (i + 1) * v[i];
    return sum;
}

/* (real, string, real, string): a + 10 len(b) + 100 c + 1000 len(d); a
 * missing text counts 9. */
double tl_mixed4(double a, const char* b, double c, const char* d)
{
    return a + 10 * (b ? (double)strlen(b) : 9) + 100 * c + 1000 * (d ? (double)strlen(d) : 9);
}

/* The returned text lives in one buffer that the next call overwrites. */
const char* tl_join(const char* a, const char* b)
{
    snprintf(s_text, sizeof s_text, "%s+%s", a ? a : "(null)", b ? b : "(null)");
    return s_text;
}

const char* tl_number_text(double n)
{
    snprintf(s_text, sizeof s_text, "n=%g", n);
    return s_text;
}

const char* tl_no_text(void)
{
    return NULL;
}

double tl_touch(double n)
{
    s_touches += 1;
    return n;
}

double tl_touches(void)
{
    return s_touches;
}

double tl_init(void)
{
    s_inits += 1;
    printf("testlib: init %d\n", s_inits);
    fflush(stdout);
    return 0;
}

double tl_final(void)
{
    printf("testlib: final after %d touches\n", s_touches);
    fflush(stdout);
    return 0;
}

double tl_inits(void)
{
    return s_inits;
}

/* The runner's entry points. */
typedef void (*PostFn)(int map, int subtype);
typedef int (*CreateMapFn)(int count, ...);
typedef int (*AddRealFn)(int map, const char* key, double value);
typedef int (*AddStringFn)(int map, const char* key, const char* value);

static PostFn s_post;
static CreateMapFn s_createMap;
static AddRealFn s_addReal;
static AddStringFn s_addString;
static pthread_t s_worker;
static int s_workerRunning;
static int s_eventCount;

/* What a game's asynchronous events handed to tl_check. */
static pthread_t s_mainThread;
static int s_nextEvent;
static int s_outOfOrder;
static int s_offMainThread;
static int s_badMaps;

/* Called by the runner on its main thread. */
double tl_RegisterCallbacks(void* post, void* createMap, void* addReal, void* addString)
{
    s_mainThread = pthread_self();
    s_post = (PostFn)post;
    s_createMap = (CreateMapFn)createMap;
    s_addReal = (AddRealFn)addReal;
    s_addString = (AddStringFn)addString;
    return 0;
}

double tl_has_callbacks(void)
{
    return s_post && s_createMap && s_addReal && s_addString ? 1 : 0;
}

/* Each event's map: n (its number), kind "tick" and a text added later. */
static void* Worker(void* unused)
{
    (void)unused;
    for (int n = 0; n < s_eventCount; ++n) {
        const int map = s_createMap(2, "n", (double)n, (const char*)NULL, "kind", 0.0, "tick");
        s_addReal(map, "square", (double)n * n);
        s_addString(map, "from", "worker");
        s_post(map, 70);
    }
    return NULL;
}

/* Starts the worker raising count events; 0 when it cannot. */
double tl_start_events(double count)
{
    if (s_workerRunning || !s_post) return 0;
    s_eventCount = (int)count;
    if (pthread_create(&s_worker, NULL, Worker, NULL) != 0) return 0;
    s_workerRunning = 1;
    return 1;
}

double tl_join_events(void)
{
    if (!s_workerRunning) return 0;
    pthread_join(s_worker, NULL);
    s_workerRunning = 0;
    return 1;
}

/* One event as a game's handler saw it: its number, square and text. */
double tl_check(double n, double square, const char* from)
{
    if (!pthread_equal(pthread_self(), s_mainThread)) s_offMainThread += 1;
    if ((int)n == s_nextEvent)
        s_nextEvent += 1;
    else
        s_outOfOrder += 1;
    if (square != n * n || !from || strcmp(from, "worker") != 0) s_badMaps += 1;
    return n;
}

/* The user event a game's step performs: 0 (the one that ends it) once
 * every event arrived, else 15 (one it does not handle). */
double tl_user_event(void)
{
    return s_nextEvent >= s_eventCount && s_eventCount > 0 ? 0 : 15;
}

const char* tl_report(void)
{
    snprintf(s_text, sizeof s_text, "events %d, out of order %d, off the main thread %d, bad maps %d",
             s_nextEvent, s_outOfOrder, s_offMainThread, s_badMaps);
    return s_text;
}
