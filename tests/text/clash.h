/* The two game sources of the Allegro header test, one in C, one in C++. */
#ifdef __cplusplus
extern "C" {
#endif

void clash_from_c(char *upper, char *lower, char *number);
void clash_from_cpp(char *upper, char *lower, char *number);

#ifdef __cplusplus
}
#endif
