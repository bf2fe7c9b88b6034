"""Settling in (phase TOWARDS_FIRST_MATCH): the team gathers in the living room. Every kind of
house task: the actors walk (world moves), Vido is free to join them (a free task that ends when he
reaches the living room, or after 30 s), a staged house meeting, then the quest completes and asks
for the first match."""
from .dsl import Line, Quest, Shown, Task, staged_talk

TALK = "Living Room Talk"


def quests():
    q = Quest("Quest Settling In", "TOWARDS_FIRST_MATCH", 8, ['STORY_PHASE == "TOWARDS_FIRST_MATCH"', "MATCH_NUMBER < 2"],
              affected="DERA")
    q.setup('{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_SETUP = "HOUSE_KITCHEN"}{ACTOR_2 = "VIRA"}'
            '{LOCATION_ACTOR_2_SETUP = "HOUSE_LIVING"}{VIDO_INTERACTABLE = true}{QUEST_META_DESCRIPTION_IMAGE = "TOWARDS_FIRST_MATCH"}'
            '{STORY_SPECIAL_EVENT = "RESET_CODE_BASEMENT"}',
            [Shown("QUEST_TITLE", "Settling in", "Sistemarsi", "S'installer"),
             Shown("QUEST_RESUME", "The first house meeting of the team.", "La prima riunione di casa della squadra.",
                   "La première réunion de maison de l'équipe.")])
    q.task(Task("WORLD_MOVES", '{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_TARGET = "HOUSE_LIVING"}',
                lines=[Line("DERA", "Living room, everyone! House meeting!", "Tutte in salotto! Riunione di casa!",
                            "Tout le monde au salon ! Réunion de maison !"),
                       Line("SHRINK", "The house smells of wax and coffee.", "La casa sa di cera e di caffè.",
                            "La maison sent la cire et le café."),
                       Line("HELP", "Choose a room to send Vido there.", "Scegli una stanza per mandarci Vido.",
                            "Choisis une pièce pour y envoyer Vido.")]))
    q.task(Task("WORLD_FREE", '{TASK_MESSAGE_PROGRESS = "LivingIcon_false"}',
                once='{STORY_SPECIAL_EVENT = "VIDO_BECOMES_ACTIVE"}',
                shown=[Shown("TASK_MESSAGE_WHAT", "Join Dera in the living room", "Raggiungi Dera in salotto",
                             "Rejoins Dera au salon")],
                lines=[Line("DERA", "Coach! Down here!", "Coach! Quaggiù!", "Coach ! Par ici !", pre="{BARK_TYPE = 1}")],
                until='LOCATION_VIDO_CURRENT == "HOUSE_LIVING" || TASK_ELAPSED > 30'))
    q.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_LIVING"}' % TALK,
                shown=[Shown("THEATRE_TITLE", "A house meeting", "Una riunione di casa", "Une réunion de maison")]))
    q.task(Task("QUEST_COMPLETED", '{QUEST_MATCH_STATE = "DIRECT"}{QUEST_JUMP_POSTMATCH = false}',
                shown=[Shown("QUEST_COMPLETED", "The team has a home. Now it needs a win.",
                             "La squadra ha una casa. Ora le serve una vittoria.",
                             "L'équipe a une maison. Il lui faut une victoire.")]))
    return [q]


def talks():
    """The house meeting reaches every way the stage shows a line: balloon lines of three speakers
    in every balloon look, expressions of the speaker and of the last listener, a pan and a shake,
    a line long enough for two pages, a third-of-screen news card, a full-screen line, a narrator line, a choice of three with
    one that is not offered, and a "LastIsSkip" choice whose third answer is the skip, which the
    cold answer reaches straight after the first choice."""
    t = staged_talk(TALK, ["VIDO", "DERA", "ZAREZU"], "HOUSE_LIVING", "open", stage='{THEATRE_CAMERA = "PAN_2"}')
    t.line("open", Line("DERA", "So, coach. Are we ready for the first bout?", "Allora, coach. Siamo pronte per il primo incontro?",
                        "Alors, coach. On est prêtes pour le premier match ?"), "think")
    t.line("think", Line("VIDO", "(Ready? Eight skates for ten feet, and a jammer who hates mornings.)",
                         "(Pronte? Otto pattini per dieci piedi, e una jammer che odia le mattine.)",
                         "(Prêtes ? Huit patins pour dix pieds, et une jammeuse qui déteste les matins.)",
                         pre='{THEATRE_ACTOR_BALLOON_TYPE = "THOUGHT"}'), "whisper")
    t.line("whisper", Line("DERA", "Between us: Zarezu has not slept for two nights.", "Detto tra noi: Zarezu non dorme da due notti.",
                           "Entre nous : Zarezu n'a pas dormi depuis deux nuits.",
                           pre='{THEATRE_ACTOR_BALLOON_TYPE = "WHISPER"}{THEATRE_ACTOR_EMOTION = "PERPLEX"}'), "yell")
    t.line("yell", Line("ZAREZU", "I HEARD THAT!", "TI HO SENTITA!", "J'AI ENTENDU !",
                        pre='{THEATRE_ACTOR_BALLOON_TYPE = "YELL"}{THEATRE_CAMERA = "SHAKE"}{THEATRE_ACTOR_EMOTION = "INTENSE"}'
                            '{THEATRE_LASTLISTENER_ACTOR_EMOTION = "PERPLEX"}'), "answer")
    t.choice("answer", "VIDO", [
        Line("VIDO", "You are. I have watched you skate.", "Lo siete. Vi ho viste pattinare.", "Vous l'êtes. Je vous ai vues patiner.",
             pre="{VIDO_EPISODE_DELTA = 1}{ACTOR_2_SELFESTEEM_DELTA = 1}"),
        Line("VIDO", "[{MATCH_NUMBER > 50}?We have won them all before.|]", "[{MATCH_NUMBER > 50}?Le abbiamo già vinte tutte.|]",
             "[{MATCH_NUMBER > 50}?On les a déjà toutes gagnées.|]"),
        Line("VIDO", "We'll see. Don't get your hopes up.", "Vedremo. Non farti illusioni.", "On verra. Ne te fais pas d'illusions.",
             pre="{VIDO_EPISODE_DELTA = -1}{ACTOR_2_SELFESTEEM_DELTA = -1}"),
    ], ["warm", "", "tonight"])
    t.line("warm", Line("DERA", ':) Then let\'s make them remember our name.{NEWS_CONTENT = "The house on the hill has a team."}'
                        '{MESSAGE_IMAGE_IMAGE = "NEWS"}{MESSAGE_IMAGE_FULLTHIRD = true}{MESSAGE_IMAGE_FULLTHIRD_ONLEFT = true}{MESSAGE_IMAGE_TEXT = "The house on the hill has a team."}',
                        ':) Allora facciamo in modo che si ricordino il nostro nome.{NEWS_CONTENT = "La casa sulla collina ha una squadra."}'
                        '{MESSAGE_IMAGE_IMAGE = "NEWS"}{MESSAGE_IMAGE_FULLTHIRD = true}{MESSAGE_IMAGE_FULLTHIRD_ONLEFT = true}{MESSAGE_IMAGE_TEXT = "La casa sulla collina ha una squadra."}',
                        ':) Alors faisons en sorte qu\'on retienne notre nom.{NEWS_CONTENT = "La maison sur la colline a une équipe."}'
                        '{MESSAGE_IMAGE_IMAGE = "NEWS"}{MESSAGE_IMAGE_FULLTHIRD = true}{MESSAGE_IMAGE_FULLTHIRD_ONLEFT = true}{MESSAGE_IMAGE_TEXT = "La maison sur la colline a une équipe."}',
                        pre='{THEATRE_ACTOR_EMOTION = "LIGHTEN_UP"}'), "long")
    t.line("long", Line(
        "ZAREZU",
        "Fine. Here is the plan, and nobody laughs. Dera takes the pivot, because she talks to the pack like a sergeant. "
        "I jam, because I am faster than all of you and I do not care who knows it. The coach keeps the time, fixes the "
        "wheels, cooks on Sundays and never, ever sings in the shower again. Whoever snores sleeps on the balcony. "
        "Questions? Good. Breakfast at seven.",
        "Va bene. Ecco il piano, e nessuno ride. Dera fa la pivot, perché parla al branco come un sergente. Io faccio la "
        "jammer, perché sono più veloce di tutte voi e non mi importa chi lo sa. Il coach tiene il tempo, ripara le ruote, "
        "cucina la domenica e non canta mai, mai più sotto la doccia. Chi russa dorme sul balcone. Domande? Bene. "
        "Colazione alle sette.",
        "Bon. Voici le plan, et personne ne rit. Dera prend le pivot, parce qu'elle parle au pack comme un sergent. Je "
        "jamme, parce que je suis plus rapide que vous toutes et je me moque qu'on le sache. Le coach garde le temps, "
        "répare les roues, cuisine le dimanche et ne chante plus jamais sous la douche. Qui ronfle dort sur le balcon. "
        "Des questions ? Bien. Petit-déjeuner à sept heures.",
        pre='{THEATRE_ACTOR_BALLOON_TYPE = "SCREAM"}'), "speech")
    t.line("speech", Line("VIDO", "Listen, all of you. Whatever happens on that track, we come home together.",
                          "Ascoltatemi tutte. Qualunque cosa succeda in pista, torniamo a casa insieme.",
                          "Écoutez-moi toutes. Quoi qu'il arrive sur la piste, on rentre ensemble.",
                          pre='{BARK_TYPE = 2}{THEATRE_ACTOR_EMOTION = "APPROVE"}'), "tonight")
    t.choice("tonight", "VIDO", [
        Line("VIDO", "We train tonight.", "Stasera ci alleniamo.", "Ce soir, on s'entraîne."),
        Line("VIDO", "We rest tonight.", "Stasera si riposa.", "Ce soir, on se repose."),
        Line("VIDO", "(Say nothing)", "(Non dire niente)", "(Ne rien dire)"),
    ], ["train", "rest", "close"], custom_id="LastIsSkip")
    t.line("train", Line("ZAREZU", "Finally!", "Finalmente!", "Enfin !", pre='{THEATRE_ACTOR_EMOTION = "APPROVE"}'), "close")

    t.line("rest", Line("DERA", "Best idea of the day.", "L'idea migliore della giornata.", "Meilleure idée de la journée.",
                        pre='{THEATRE_ACTOR_EMOTION = "LIGHTEN_UP"}'), "close")
    t.line("close", Line("SHRINK", "The meeting breaks up. Someone puts the kettle on.",
                         "La riunione si scioglie. Qualcuno mette su l'acqua.",
                         "La réunion se disperse. Quelqu'un met la bouilloire en route.", pre="{BARK_TYPE = 3}"))
    return [t]
