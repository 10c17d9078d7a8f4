// Links every object of the logic libraries into a program without Qt
// Widgets: a call from the logic into a window breaks this link.
int main()
{
  return 0;
}
